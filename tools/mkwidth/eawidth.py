#!/usr/bin/env python3
"""Writes src/platform/cellwidth_table.cpp: the East Asian Width ranges (W/F and A) of the
Unicode blocks that a screen cell can show (CP932 text, the console's graphic symbols, the NEC
ruled lines, the half block). Run: python3 tools/mkwidth/eawidth.py > src/platform/cellwidth_table.cpp
"""
import unicodedata as ud


def eaw(cp):
    if 0xD800 <= cp <= 0xDFFF or 0xE000 <= cp <= 0xF8FF:
        return 'N'  # surrogates; private use is drawn narrow by terminals
    e = ud.east_asian_width(chr(cp))
    return 'W' if e in ('W', 'F') else ('A' if e == 'A' else 'N')


def shown():
    cps = set()
    for b in range(256):
        try:
            cps.add(ord(bytes([b]).decode('cp932')))
        except UnicodeDecodeError:
            pass
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for trail in range(0x40, 0xFD):
            try:
                s = bytes([lead, trail]).decode('cp932')
            except UnicodeDecodeError:
                continue
            if len(s) == 1:
                cps.add(ord(s))
    # Where the C library's CP932 decodes differently from Python's.
    cps |= {0x00A2, 0x00A3, 0x00AC, 0x2016, 0x2212, 0x301C, 0x2014}
    # Console glyphs, ruled lines, blocks, replacement characters.
    cps |= set(range(0x2190, 0x21FF)) | set(range(0x2500, 0x2600)) | set(range(0x2600, 0x2670))
    cps |= {0x00B6, 0x00A7, 0x203C, 0x2022, 0x3000, 0xFFFD}
    return cps


def ranges():
    out, cur = [], None
    for cp in range(0x80, 0x10000):
        k = eaw(cp)
        if cur and cur[2] == k and cur[1] == cp - 1:
            cur[1] = cp
        else:
            if cur:
                out.append(tuple(cur))
            cur = [cp, cp, k]
    out.append(tuple(cur))
    keep = shown()
    return [r for r in out if r[2] != 'N' and any(r[0] <= c <= r[1] for c in keep)]


def main():
    rs = ranges()
    print('// East Asian Width of the characters a cell can show: Unicode %s, made by '
          'tools/mkwidth/eawidth.py.' % ud.unidata_version)
    print('#include "platform/cellwidth.h"\n')
    print('namespace kob {\n')
    print('const widthrange cellwidth_ranges[] = {')
    line = ''
    for first, last, k in rs:
        item = '{0x%04X, 0x%04X, %s}, ' % (first, last, 'eaw::wide' if k == 'W' else 'eaw::ambiguous')
        if len(line) + len(item) > 98:
            print(line.rstrip())
            line = ''
        line += item
    if line:
        print(line.rstrip())
    print('};')
    print('const int cellwidth_count = static_cast<int>(sizeof cellwidth_ranges / sizeof cellwidth_ranges[0]);')
    print('\n}  // namespace kob')


main()
