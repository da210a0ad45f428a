#!/usr/bin/env bash
# Seed inputs of setupdata_fuzz: the kept corpus (a shipped head, a small stream, a trailer).
set -euo pipefail
cp "$(dirname "$0")/corpus/setupdata_fuzz/"* "$1/"
