#!/usr/bin/env bash
# The layering rule, checked: only engine/ includes library headers. Everywhere else an angle
# include must be a C or C++ standard header, a POSIX or Linux system header, or one of the
# compiler's own (cxxabi.h, sanitizer/...); a quoted include must be a file of the repository
# (written from its root, or beside the including file). Tests may also include GoogleTest and
# Google Benchmark, benchmarks Google Benchmark. Two places may use a library directly: the SDL
# event injector of the tests (tests/support/SdlEvents.cpp) and the bare Bullet loops the physics
# benchmarks measure against (bench/physics).
# Usage: tools/check-includes.sh [source root, default: this repository]. Exit 1 on a violation.
set -euo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)

std_cxx="algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat
charconv chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio
cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional
ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
span sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version"
std_c="assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h
stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h"
posix="aio.h cpio.h dirent.h dlfcn.h fcntl.h fmtmsg.h fnmatch.h ftw.h glob.h grp.h iconv.h
langinfo.h libgen.h monetary.h mqueue.h ndbm.h netdb.h nl_types.h poll.h pthread.h pwd.h regex.h
sched.h search.h semaphore.h spawn.h strings.h stropts.h syslog.h tar.h termios.h trace.h ulimit.h
unistd.h utime.h utmpx.h wordexp.h ifaddrs.h endian.h byteswap.h execinfo.h malloc.h features.h
err.h getopt.h paths.h shadow.h pty.h mntent.h sysexits.h elf.h link.h cxxabi.h"
# Folders of system headers (sys/socket.h, netinet/in.h, linux/videodev2.h...) and the compiler's.
system_dirs="sys netinet netinet6 arpa net linux asm asm-generic bits sanitizer"

declare -A allowed=()
for h in $std_cxx $std_c $posix; do allowed[$h]=1; done
declare -A sysdir=()
for d in $system_dirs; do sysdir[$d]=1; done

status=0
report() {
  echo "$1: $2" >&2
  status=1
}

# One grep over every source outside engine/ (and the build folders): "file:line:text".
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  rel=${file#"$root"/}
  dir=${file%/*}
  # `#include <x>` or `#include "x"`, with any spacing; macro includes are left alone.
  if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
    h=${BASH_REMATCH[1]}
    top=${h%%/*}
    [[ -n ${allowed[$h]:-} ]] && continue
    [[ $h == */* && -n ${sysdir[$top]:-} ]] && continue
    case $rel in
      tests/*) [[ $top == gtest || $top == gmock || $top == benchmark ]] && continue ;;
      bench/*) [[ $top == benchmark ]] && continue ;;
    esac
    [[ $rel == tests/support/SdlEvents.cpp && ( $h == SDL.h || $h == SDL2/* ) ]] && continue
    if [[ $rel == bench/physics/* ]]; then
      [[ $h == bt*.h || $top == BulletCollision || $top == BulletDynamics || $top == LinearMath ]] && continue
    fi
    report "$rel:$line" "<$h> is a library header; only engine/ includes libraries (use the engine's wrapper)"
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    h=${BASH_REMATCH[1]}
    [[ -f $root/$h || -f $dir/$h ]] && continue
    report "$rel:$line" "\"$h\" is no file of the repository (a library header?); only engine/ includes libraries"
  fi
done < <(find "$root" \( -type d \( -name .git -o -path "$root/build*" -o -path "$root/engine" \) -prune \) -o \
              \( -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inl' \) -print0 \) |
         xargs -0 -r grep -n -H -E '^[[:space:]]*#[[:space:]]*include' || true)

if [ $status -ne 0 ]; then
  echo "check-includes: library headers outside engine/ (see above)" >&2
else
  echo "check-includes: only engine/ includes library headers"
fi
exit $status
