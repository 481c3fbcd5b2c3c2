#!/bin/sh
# Runs every fuzz target found in BUILD_DIR for FUZZ_SECONDS seconds each (default 20), starting
# from the seeds in fuzz/corpus/<target>/ and the dictionary fuzz/<target>.dict when there is one.
# The corpus grows in a scratch copy, so the repository stays untouched. Crashes, leaks and
# timeouts are kept in BUILD_DIR/artifacts/ and make the script fail.
#
# usage: FUZZ_SECONDS=N fuzz/run_all.sh BUILD_DIR
set -eu

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: FUZZ_SECONDS=N $0 BUILD_DIR" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)
seconds=${FUZZ_SECONDS:-20}
fuzz_dir=$(cd "$(dirname "$0")" && pwd)
artifacts="$build_dir/artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$artifacts"

targets=$(find "$build_dir" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if [ -z "$targets" ]; then
    echo "no fuzz targets in $build_dir" >&2
    exit 2
fi

failed=""
for binary in $targets; do
    name=$(basename "$binary")
    corpus="$scratch/$name"
    mkdir -p "$corpus"
    if [ -d "$fuzz_dir/corpus/$name" ]; then
        cp -R "$fuzz_dir/corpus/$name/." "$corpus/"
    fi
    set -- -max_total_time="$seconds" -timeout=5 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-"
    if [ -f "$fuzz_dir/$name.dict" ]; then
        set -- "$@" -dict="$fuzz_dir/$name.dict"
    fi
    echo "=== $name: $seconds s"
    if "$binary" "$@" "$corpus" >"$scratch/$name.log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$scratch/$name.log" || true
    else
        echo "$name FAILED; its log follows, the failing input is in $artifacts/"
        tail -n 60 "$scratch/$name.log"
        failed="$failed $name"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzzing failed:$failed" >&2
    exit 1
fi
echo "all fuzz targets ran clean"
