// KOB.CFG: the header, the contest's comments, the template, and the conversion table after CNV=STRT.
#include "setup/setupwrite.h"

#include <cstdio>

#include "platform/dospath.h"
#include "setup/setupdata.h"
#include "setup/setuptemplate.h"

namespace kob {
namespace {

// Copies the lines after the source file's "CNV=STRT" line; false when a write failed.
bool copy_filetable(const environment& env, const std::string& name, dosfile& out,
                    std::vector<std::string>& notices) {
  dosfile in = dos_open(env, name, dosmode::read);
  if (!in) {
    notices.push_back(name + " オープン失敗");
    return true;
  }
  std::string line;
  bool table = false, whole = true;
  while (in.getline(line, setupline_max)) {
    if (table) {
      if (!out.write(line)) return false;
    } else if (whole && line.rfind("CNV=STRT", 0) == 0) {
      table = true;
    }
    whole = !line.empty() && line.back() == '\n';
  }
  return true;
}

}  // namespace

setupwritten setup_write(const environment& env, const std::string& cfgname, const setuptemplate& tpl,
                         std::string_view comments, const cnvsource& table, const setupstream& defs) {
  setupwritten r;
  std::string work = cfgname + "$";
  std::string workhost = dos_hostpath(env, work);
  dosfile out = dos_open(env, work, dosmode::create);
  if (!out) {
    r.status = -1;
    r.notices.push_back(cfgname + " オープン失敗");
    return r;
  }
  bool ok = true;
  for (const auto& l : setup_cfglines(tpl, comments))
    if (ok) ok = out.write(l + "\n");
  std::string cnv = setup_value(tpl, "CNV=");
  if (ok && !cnv.empty() && cnv[0] == 'S') {
    if (table.kind == cnvsource::from::contest) ok = convtable_copy(defs, table.name, out);
    if (table.kind == cnvsource::from::file) ok = copy_filetable(env, table.name, out, r.notices);
  }
  if (ok) ok = out.sync();
  if (out.close() != 0) ok = false;
  std::string cfghost = dos_resolve(env, cfgname);
  if (ok && std::rename(workhost.c_str(), cfghost.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(workhost.c_str());
    r.status = -2;
    r.notices.push_back(cfgname + " 書込失敗");
  }
  return r;
}

}  // namespace kob
