#!/usr/bin/env bash
# The include rules, checked (the work is done by tools/check_includes.py, which says more):
# - only engine/ includes library headers. Everywhere else an angle include must be a C or C++
#   standard header, a POSIX or Linux system header, or one of the compiler's own (cxxabi.h,
#   sanitizer/...); a quoted include must be a file of the repository (written from its root, or
#   beside the including file). Tests may also include GoogleTest and Google Benchmark, benchmarks
#   Google Benchmark. Two places may use a library directly: the SDL event injector of the tests
#   (tests/support/SdlEvents.cpp) and the bare Bullet loops the physics benchmarks measure against
#   (bench/physics).
# - the layers of tools/layers.txt: a file includes only its own folder and folders on lower lines
#   (an upward or sideways include fails with the file, the line and both layers), and no two
#   folders or subfolders (core/save, multiplayer/chat), nor two units of one folder (X.h/X.cpp and
#   Y.h/Y.cpp), include each other in a circle.
# Usage: tools/check-includes.sh [--no-layers] [source root, default: this repository]
#   --no-layers  the library rule only. Exit 1 on a violation.
set -euo pipefail
exec python3 "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/check_includes.py" "$@"
