#!/usr/bin/env bash
# Seed inputs of exports_fuzz: the log files of logstore_fuzz.
exec "$(dirname "$0")/logstore_fuzz_seeds.sh" "$@"
