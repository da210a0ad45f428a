// What the sheets, check lists and electronic log make alike from one contact.
#include "output/logrun.h"

#include "cfg/logrec.h"
#include "logstore/logline.h"
#include "output/tally.h"
#include "term/sjtext.h"
#include "term/windows.h"

namespace kob {

std::string_view logrun::line(int i) const {
  return recs.line(log.work[static_cast<size_t>(i)].recno());
}

std::string_view logrun::station(int i) const {
  return recs.station(log.work[static_cast<size_t>(i)].recno());
}

void logrun::progress(std::string_view text) const {
  if (!t.win.stack.empty()) win_print(t, text);
}

std::string multcell(const dupeentry& e) {
  if (e.flag() == dupeflag::counts) return std::string(e.key());
  if (e.flag() == dupeflag::dupe) return " 重  複 ";
  return " 無  効 ";
}

std::string opcell(std::string_view line, std::string_view station) {
  std::string remarks = linefield(line, f_remarks);
  if (remarks.compare(0, 3, "op=") != 0) return padcopy(station, 10);
  std::string_view rest = std::string_view(remarks).substr(3);
  size_t end = rest.find(' ');
  return padcopy(rest.substr(0, end), 10);
}

char pointcell(const logrun& run, int i) {
  if (!run.cfg().ken.empty() && run.cfg().ken[0] == 'p') return ' ';
  return qsopoints(run.cfg(), run.log, i, run.line(i));
}

std::string right(std::string_view s, int width) {
  std::string cut = sj_head(s, width);
  return std::string(static_cast<size_t>(width) - cut.size(), ' ') + cut;
}

std::string callcell(std::string_view line) {
  std::string portable = linefield(line, f_portable);
  bool none = portable.find_first_not_of(' ') == std::string::npos;
  return linefield(line, f_call) + (none ? " " : "/") + portable;
}

}  // namespace kob
