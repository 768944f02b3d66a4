#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a number of inputs each under AddressSanitizer
# and UndefinedBehaviorSanitizer, and prints one line of figures per target.
#
#   tests/fuzz/run.sh                      # all targets, 1,000,000 inputs each
#   tests/fuzz/run.sh -n 50000 richtext    # fewer inputs, one target
#
# With clang it builds build/fuzz with libFuzzer (coverage-guided); without clang (or with
# GENUVO_FUZZ_DRIVER=random) it builds the targets with the seeded random driver
# (tests/fuzz/driver.cpp) and the same sanitizers under the default compiler.
# (in build/fuzz-driver). GENUVO_FUZZ_BUILD_DIR puts the build elsewhere.
# New inputs libFuzzer finds go to build/fuzz/corpus/<target> (the committed corpus under
# tests/fuzz/corpus stays as it is); a crash leaves its input in build/fuzz/findings/<target>.
# Exit status: 0 when every target ran its inputs without a crash, hang, leak or broken property.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=1000000
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(sharelink lessonname mailescape richtext preferences prefdate tsv)

mode=driver
if command -v clang++ > /dev/null && [ "${GENUVO_FUZZ_DRIVER:-}" != random ]; then mode=libfuzzer; fi
if [ "$mode" = libfuzzer ]; then build=${GENUVO_FUZZ_BUILD_DIR:-$root/build/fuzz}
else build=${GENUVO_FUZZ_BUILD_DIR:-$root/build/fuzz-driver}; fi
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ "$mode" = libfuzzer ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" -DCMAKE_C_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DGENUVO_FUZZ=ON -DGENUVO_BUILD_BENCHMARKS=OFF > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DGENUVO_FUZZ_STANDALONE=ON -DGENUVO_BUILD_BENCHMARKS=OFF > "$build.configure.log" 2>&1 \
    || { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen TZ=UTC
failed=0
printf '%-12s %10s %8s %s\n' target inputs seconds result
for t in "${targets[@]}"; do
  bin="$build/bin/fuzz_$t"
  findings="$build/findings/$t"
  mkdir -p "$findings" "$build/corpus/$t"
  log="$build/findings/$t.log"
  start=$(date +%s)
  if [ "$mode" = libfuzzer ]; then
    # -timeout: one input taking 10 s is a hang; -rss_limit_mb: runaway memory is a failure too.
    if "$bin" "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" -runs="$runs" -seed=1 -max_len=4096 \
         -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1 \
         -artifact_prefix="$findings/" > "$log" 2>&1; then result=ok; else result=FAILED; failed=1; fi
    done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  else
    if (cd "$findings" && "$bin" "$root/tests/fuzz/corpus/$t" -runs="$runs" -seed=1 -max_len=4096) > "$log" 2>&1
    then result=ok; else result=FAILED; failed=1; fi
    done_runs=$(grep -o 'and [0-9]* random inputs' "$log" | grep -o '[0-9]*' || echo "?")
  fi
  printf '%-12s %10s %8s %s\n' "$t" "$done_runs" "$(( $(date +%s) - start ))" "$result"
  [ "$result" = ok ] || tail -30 "$log"
done
exit $failed
