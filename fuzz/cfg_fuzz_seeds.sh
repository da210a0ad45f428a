#!/usr/bin/env bash
# Seed inputs of cfg_fuzz: a configuration file of every kind of line and a conversion table.
set -euo pipefail
dir="$1"
printf '; KOB.CFG\r\n; test contest\r\n[USER-SET]\r\nTTP=1\r\nNOP=7 comment\r\nHAP=16\r\nUZP=24\r\nCMP=25\r\nMAN=2\r\nIC0=4\r\nP02=90B\r\nHLT=KOB_LOG.TXT\r\nUZ_=C:\\HAMLOG\\USER1.TXT\r\nID1=A.IDX\r\nEMT=E.LST\r\nEMC=3\r\nU1C=5\r\nHIN=#13M\r\nMLN=11\r\nCWP=1234567890123456\r\nKEN=B13\r\nEop= JA1ZZZ  name \r\nRSX=4\r\nR01=CQ TEST\r\nCNV=STRT\r\n002     1002  comment\r\n*\r\n' >"$dir/kob.cfg"
printf 'CNV=#\r\nTTP=3\r\n\x1aTTP=4\r\n' >"$dir/drop.cfg"
printf '101     10a1b\n102     10-1\n heading\n\t\n103\n*       \n' >"$dir/table.txt"
