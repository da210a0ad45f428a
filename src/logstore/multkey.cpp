// The twelve multiplier rules as a table, and the validity flag.
#include "logstore/multkey.h"

#include <string>

#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int worklen = 11;  // the received number is first cut or padded to this

enum class source { none, cutlast, skipfirst, oldjarl, digits, callhead, calllast };

struct multrule {
  source src;
  int n;
};

// Indexed by MMD=.
constexpr multrule multrules[12] = {
    {source::none, 0},      {source::cutlast, 3},  {source::skipfirst, 3}, {source::skipfirst, 0},
    {source::cutlast, 1},   {source::oldjarl, 3},  {source::digits, 0},    {source::callhead, 3},
    {source::callhead, 2},  {source::calllast, 0}, {source::cutlast, 2},   {source::skipfirst, 2},
};

bool isdigit_(char c) { return c >= '0' && c <= '9'; }

// Trailing blanks, tabs and full-width spaces first, then the last n bytes.
std::string cutlast(std::string_view text, int n) {
  std::string t(text);
  rtrim(t);
  t.resize(t.size() > static_cast<size_t>(n) ? t.size() - n : 0);
  return t;
}

// The old JARL form: digits, and "KW" where it follows a "1", up to the first other character.
std::string oldjarl(std::string_view work) {
  size_t i = 0;
  while (i < work.size()) {
    if (isdigit_(work[i])) {
      ++i;
    } else if (i > 0 && work[i - 1] == '1' && work.substr(i, 2) == "KW") {
      i += 2;
    } else {
      break;
    }
  }
  return std::string(work.substr(0, i));
}

std::string leadingdigits(std::string_view work) {
  size_t i = 0;
  while (i < work.size() && isdigit_(work[i])) ++i;
  return std::string(work.substr(0, i));
}

std::string fromrule(const multrule& rule, std::string_view work, std::string_view call) {
  switch (rule.src) {
    case source::none: return {};
    case source::cutlast: return cutlast(work, rule.n);
    case source::skipfirst: return std::string(work.substr(rule.n));
    case source::oldjarl: return cutlast(oldjarl(work), rule.n);
    case source::digits: return leadingdigits(work);
    case source::callhead: return std::string(call.substr(0, rule.n));
    case source::calllast: {
      std::string c = padcopy(call, 6);
      rtrim(c);
      return c.empty() ? std::string() : c.substr(c.size() - 1);
    }
  }
  return {};
}

// A field as a C string sees it: up to its first NUL.
std::string_view cstr(std::string_view s) {
  size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

multkeyval multkey(int mmd, int ccc, std::string_view rcvd, std::string_view call) {
  if (mmd < 0 || mmd > 11) mmd = 0;
  if (ccc < 0 || ccc > 2) ccc = 2;
  std::string work = padcopy(cstr(rcvd), worklen);
  std::string key = padcopy(fromrule(multrules[mmd], work, cstr(call)), 8);
  multkeyval out;
  for (int i = 0; i < 8; ++i) out.bytes[i] = key[i];
  bool counts = ccc == 0 || (ccc == 1 && work[0] != ' ') || (ccc == 2 && key[0] != ' ');
  out.bytes[8] = counts ? '1' : ' ';
  return out;
}

}  // namespace kob
