// Reads an ADI file with adif-parser-ts, a reader KOB did not write, and prints what it found:
// a line "header" and one line per record, each field as NAME=value after a tab (names upper
// case; a tab, a line end or a backslash in a value as \t, \n, \\).
//   node read.js FILE
'use strict';
const fs = require('fs');
const { AdifParser } = require('adif-parser-ts');

const escape = (v) => String(v).replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\r?\n/g, '\\n');
const line = (kind, obj) =>
  kind + Object.keys(obj).sort().map((k) => '\t' + k.toUpperCase() + '=' + escape(obj[k])).join('');

// ADI is ASCII: read as bytes, so that the lengths of the fields count bytes.
const adif = AdifParser.parseAdi(fs.readFileSync(process.argv[2], 'latin1'));
const out = [line('header', adif.header || {})];
for (const r of adif.records || []) out.push(line('record', r));
process.stdout.write(out.join('\n') + '\n');
