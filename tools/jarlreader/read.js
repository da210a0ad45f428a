// A reader of the JARL's electronic log (summary sheet R2.1 and its log sheet), written from the
// JARL's published description of the format, for KOB's tests: it does not share KOB's code.
// It prints what it read and every line that breaks the format:
//   version=R2.1 lines=N points=P mults=M total=T claimed=C
//   bad <line number> <why>
// and ends with status 0 when nothing is bad.
//   node read.js FILE
'use strict';
const fs = require('fs');

const text = new TextDecoder('shift_jis').decode(fs.readFileSync(process.argv[2]));
const lines = text.split(/\r?\n/);
const bad = [];

// The summary: <SUMMARYSHEET VERSION=...> to </SUMMARYSHEET>, tags whose values may run over lines.
const head = lines.findIndex((l) => /^<SUMMARYSHEET VERSION=R\d\.\d>$/.test(l.trim()));
if (head < 0) bad.push([1, 'no summary sheet']);
const version = head >= 0 ? lines[head].trim().slice(22, 26) : '';
const summaryText = text.slice(text.indexOf('<SUMMARYSHEET'), text.indexOf('</SUMMARYSHEET>'));
const tag = (name) => {
  const m = summaryText.match(new RegExp('<' + name + '>([\\s\\S]*?)</' + name + '>'));
  return m ? m[1].trim() : undefined;
};
for (const t of ['CONTESTNAME', 'CATEGORYCODE', 'CALLSIGN', 'TOTALSCORE', 'ADDRESS', 'NAME', 'EMAIL', 'POWER',
                 'OATH', 'DATE', 'SIGNATURE']) {
  if (tag(t) === undefined || tag(t) === '') bad.push([0, 'no ' + t]);
}
if (tag('CALLSIGN') !== undefined && !/^[A-Z0-9/]+$/.test(tag('CALLSIGN'))) bad.push([0, 'CALLSIGN not ASCII']);

// The log sheet: DATE TIME BAND MODE CALLSIGN RST NUMBER RST NUMBER [MULTI PTS [TX]], half-width
// characters only, one blank or more between the fields; the first line may name the columns.
const bands = new Set(['1.9', '3.5', '7', '10', '14', '18', '21', '24', '28', '50', '144', '430', '1200', '2400',
                       '5600', '10.1G', '10.4G', '24G', '47G', '75G', '77G', '135G', '248G']);
const start = lines.findIndex((l) => l.startsWith('<LOGSHEET'));
const end = lines.findIndex((l) => l.startsWith('</LOGSHEET>'));
let qsos = 0, points = 0, mults = 0;
for (let i = start + 1; start >= 0 && i < (end < 0 ? lines.length : end); i++) {
  const l = lines[i];
  if (l.trim() === '' || l.startsWith('DATE')) continue;
  const no = i + 1;
  if (!/^[\x20-\x7e]*$/.test(l)) { bad.push([no, 'not half-width']); continue; }
  const f = l.trim().split(/ +/);
  if (f.length < 9) { bad.push([no, 'fields ' + f.length]); continue; }
  qsos++;
  const [date, time, band, mode, call, rsts, nos, rstr, nor] = f;
  if (!/^\d{4}-\d\d-\d\d$/.test(date)) bad.push([no, 'date ' + date]);
  if (!/^\d\d:\d\d$/.test(time)) bad.push([no, 'time ' + time]);
  if (!bands.has(band)) bad.push([no, 'band ' + band]);
  if (!/^[A-Z0-9]+$/.test(mode)) bad.push([no, 'mode ' + mode]);
  if (!/^[A-Z0-9/]+$/.test(call)) bad.push([no, 'call ' + call]);
  for (const r of [rsts, rstr]) if (!/^\d{2,3}$/.test(r)) bad.push([no, 'rst ' + r]);
  for (const n of [nos, nor]) if (n === '') bad.push([no, 'number']);
  if (f.length >= 11) {
    if (!/^\d+$/.test(f[10])) bad.push([no, 'pts ' + f[10]]);
    points += Number(f[10]);
    if (f[9] !== '-') mults++;
  }
}
const claimed = Number(tag('TOTALSCORE'));
if (claimed !== points * mults) bad.push([0, 'TOTALSCORE ' + claimed + ' is not ' + points * mults]);
console.log(`version=${version} lines=${qsos} points=${points} mults=${mults} total=${points * mults} claimed=${claimed}`);
for (const [no, why] of bad) console.log(`bad ${no} ${why}`);
process.exit(bad.length ? 1 : 0);
