#!/bin/sh
# scripts/check-layers over the trees beside this script: each tree's "expected" holds
# the line the check must refuse it with, or nothing for a tree it must accept.
set -u
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-layers"
failed=0
for tree in "$here"/*/; do
  name=$(basename "$tree")
  expected=$(cat "$tree/expected")
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -ne 0 ]; then
      echo "$name: refused a tree it must accept: $output"
      failed=1
    fi
  elif [ $status -eq 0 ]; then
    echo "$name: accepted, expected: $expected"
    failed=1
  elif ! printf '%s\n' "$output" | grep -qF -- "$expected"; then
    echo "$name: refused with \"$output\", expected: $expected"
    failed=1
  fi
done
exit $failed
