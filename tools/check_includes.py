#!/usr/bin/env python3
"""The include rules, checked (run through tools/check-includes.sh).

1. Libraries: only engine/ includes library headers. Everywhere else an angle include must be a C
   or C++ standard header, a POSIX or Linux system header, or one of the compiler's own (cxxabi.h,
   sanitizer/...); a quoted include must be a file of the repository (written from its root, or
   beside the including file). Tests may also include GoogleTest and Google Benchmark, benchmarks
   Google Benchmark. Two places may use a library directly: the SDL event injector of the tests
   (tests/support/SdlEvents.cpp) and the bare Bullet loops the physics benchmarks measure against
   (bench/physics).
2. Layers (tools/layers.txt, lowest first): a file of a folder in the table includes only files of
   its own folder or of folders on lower lines; an include of a folder on its own line or a higher
   one is refused, and so is one of a folder outside the table (tests/, bench/...). A top-level
   folder that holds sources must be in the table or be one of the folders outside it.
3. Circles: each top-level folder of the table and each direct subfolder of one that holds sources
   (core/save, multiplayer/chat) is a node, each include from one node into another an edge; a
   cycle is refused with the includes that make it. Inside one folder, a header and its source
   with the same stem are one unit; two units that include each other (X.h/X.cpp includes Y.h and
   Y.h/Y.cpp includes X.h) are refused too when both directions run from a header: X.h includes
   Y.h and Y.h includes X.h, which only compiles by the order the guards happen to see them in.
   A header used by the other's source (Object.h includes Component.h, Component.cpp includes
   Object.h) is two classes working together and stays allowed.

Usage: check_includes.py [--no-layers] [source root, default: this repository]
  --no-layers  check the library rule only (for the library rule's own test on a copy of the tree)
Exit 1 on a violation, 2 on a usage error.
"""
import os
import re
import sys
from collections import defaultdict

STD_CXX = """algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat
charconv chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio
cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional
ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location
span sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version"""
STD_C = """assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h
stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h"""
POSIX = """aio.h cpio.h dirent.h dlfcn.h fcntl.h fmtmsg.h fnmatch.h ftw.h glob.h grp.h iconv.h
langinfo.h libgen.h monetary.h mqueue.h ndbm.h netdb.h nl_types.h poll.h pthread.h pwd.h regex.h
sched.h search.h semaphore.h spawn.h strings.h stropts.h syslog.h tar.h termios.h trace.h ulimit.h
unistd.h utime.h utmpx.h wordexp.h ifaddrs.h endian.h byteswap.h execinfo.h malloc.h features.h
err.h getopt.h paths.h shadow.h pty.h mntent.h sysexits.h elf.h link.h cxxabi.h"""
# Folders of system headers (sys/socket.h, netinet/in.h, linux/videodev2.h...) and the compiler's.
SYSTEM_DIRS = set("sys netinet netinet6 arpa net linux asm asm-generic bits sanitizer".split())
ALLOWED = set((STD_CXX + " " + STD_C + " " + POSIX).split())

SOURCE_EXTS = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
# Top-level folders that hold sources but are not layers of the game.
OUTSIDE_TABLE = ("tests", "bench", "tools", "assets")
LAYER_TABLE = "tools/layers.txt"

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*(?:<([^>]+)>|"([^"]+)")')


def read_table(root):
    """{folder: rank}, rank 1 for the first line that names a folder; raises ValueError."""
    path = os.path.join(root, LAYER_TABLE)
    ranks = {}
    rank = 0
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            names = line.split("#", 1)[0].split()
            if not names:
                continue
            rank += 1
            for name in names:
                if "/" in name or name in (".", ".."):
                    raise ValueError("%s:%d: '%s' is no top-level folder name" % (LAYER_TABLE, number, name))
                if name in ranks:
                    raise ValueError("%s:%d: '%s' is on two lines" % (LAYER_TABLE, number, name))
                if name in OUTSIDE_TABLE:
                    raise ValueError("%s:%d: '%s' is outside the layer table by definition" % (LAYER_TABLE, number, name))
                ranks[name] = rank
    if not ranks:
        raise ValueError("%s names no folder" % LAYER_TABLE)
    return ranks


def sources(root):
    """Every source file below root as a path relative to it, without .git and the build folders
    (build* at the root, and any folder below it that holds a CMakeCache.txt)."""
    out = []
    for here, dirs, files in os.walk(root):
        rel_here = os.path.relpath(here, root)
        if "CMakeCache.txt" in files and rel_here != ".":
            dirs[:] = []
            continue
        if rel_here == ".":
            dirs[:] = [d for d in dirs if not d.startswith("build")]
            rel_here = ""
        dirs[:] = sorted(d for d in dirs if d != ".git")
        for name in sorted(files):
            if name.endswith(SOURCE_EXTS):
                out.append(os.path.join(rel_here, name) if rel_here else name)
    return out


def includes(root, rel):
    """(line number, angle header or None, quoted header or None) of each include directive."""
    try:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return
    if "include" not in text:
        return
    for number, line in enumerate(text.split("\n"), 1):
        if "include" in line:
            m = INCLUDE_RE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def library_violation(rel, angle, quoted, root, here):
    """The library rule's message for one include of a file outside engine/, or None."""
    if angle is not None:
        h = angle
        top = h.split("/", 1)[0]
        if h in ALLOWED:
            return None
        if "/" in h and top in SYSTEM_DIRS:
            return None
        if rel.startswith("tests/") and top in ("gtest", "gmock", "benchmark"):
            return None
        if rel.startswith("bench/") and top == "benchmark":
            return None
        if rel == "tests/support/SdlEvents.cpp" and (h == "SDL.h" or h.startswith("SDL2/")):
            return None
        if rel.startswith("bench/physics/"):
            if (h.startswith("bt") and h.endswith(".h")) or top in ("BulletCollision", "BulletDynamics", "LinearMath"):
                return None
        return "<%s> is a library header; only engine/ includes libraries (use the engine's wrapper)" % h
    h = quoted
    if os.path.isfile(os.path.join(root, h)) or os.path.isfile(os.path.join(root, here, h)):
        return None
    return '"%s" is no file of the repository (a library header?); only engine/ includes libraries' % h


def resolve(root, here, angle, quoted):
    """The repository file an include names, relative to root, or None (a library or system header).
    A quoted include is looked for beside the file first, then from the root, as the compiler does;
    an angle one from the root only (the root is on every target's include path)."""
    candidates = []
    if quoted is not None:
        candidates = [os.path.join(here, quoted), quoted]
    else:
        candidates = [angle]
    for c in candidates:
        c = os.path.normpath(c)
        if c.startswith("..") or os.path.isabs(c):
            continue
        if os.path.isfile(os.path.join(root, c)):
            return c
    return None


def top_of(rel):
    return rel.split("/", 1)[0] if "/" in rel else ""


def node_of(rel):
    """The folder node of a file: its top-level folder, or top/sub for a file below a subfolder."""
    parts = rel.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def unit_of(rel):
    """(folder, stem): X.h, X.cpp and X.inl of one folder are one unit."""
    here, name = os.path.split(rel)
    return here, name.split(".", 1)[0]


def strongly_connected(graph):
    """Tarjan's components of {node: set(nodes)} with more than one node, each sorted; iterative."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            v, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter
                    counter += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph.get(w, ())))))
                    advanced = True
                    break
                if w in on_stack:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                comp = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return sorted(out)


def shortest_cycle(graph, members, start):
    """A shortest cycle start -> ... -> start inside members, as a list of nodes ending in start."""
    members = set(members)
    parent = {start: None}
    queue = [start]
    for v in queue:
        for w in sorted(graph.get(v, ())):
            if w not in members:
                continue
            if w == start:
                path = [v]
                while parent[path[-1]] is not None:
                    path.append(parent[path[-1]])
                return list(reversed(path)) + [start]
            if w not in parent:
                parent[w] = v
                queue.append(w)
    return [start]


MAX_SITES = 12


def format_sites(sites):
    lines = ["      %s:%d includes %s" % s for s in sites[:MAX_SITES]]
    if len(sites) > MAX_SITES:
        lines.append("      ... and %d more" % (len(sites) - MAX_SITES))
    return lines


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    flags = [a for a in argv if a.startswith("--")]
    unknown = [f for f in flags if f != "--no-layers"]
    if unknown or len(args) > 1:
        print(__doc__.split("\n\n")[-1], file=sys.stderr)
        return 2
    layers = "--no-layers" not in flags
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if not os.path.isdir(root):
        print("check-includes: %s is no folder" % root, file=sys.stderr)
        return 2

    errors = []  # library rule
    layer_errors = []
    ranks = {}
    if layers:
        try:
            ranks = read_table(root)
        except (OSError, ValueError) as e:
            print("check-includes: cannot read the layer table: %s" % e, file=sys.stderr)
            return 1

    node_edges = defaultdict(lambda: defaultdict(list))   # node -> node -> [(file, line, target)]
    unit_edges = defaultdict(lambda: defaultdict(list))   # unit -> unit, same folder only
    loose = defaultdict(list)                             # unknown top-level folder -> files

    for rel in sources(root):
        here = os.path.dirname(rel)
        top = top_of(rel)
        in_engine = top == "engine"
        layered = layers and top in ranks
        if layers and not layered and top not in OUTSIDE_TABLE:
            loose[top or "(the repository root)"].append(rel)
        if in_engine and not layered:
            continue
        for number, angle, quoted in includes(root, rel):
            if not in_engine:
                msg = library_violation(rel, angle, quoted, root, here)
                if msg:
                    errors.append("%s:%d: %s" % (rel, number, msg))
            if not layered:
                continue
            target = resolve(root, here, angle, quoted)
            if target is None:
                continue
            ttop = top_of(target)
            if ttop != top:
                if ttop in ranks:
                    if ranks[ttop] >= ranks[top]:
                        layer_errors.append("%s:%d: includes %s: %s (rank %d) may not include %s (rank %d)"
                                            % (rel, number, target, top, ranks[top], ttop, ranks[ttop]))
                else:
                    layer_errors.append("%s:%d: includes %s: %s (rank %d) may not include %s (outside the layer table)"
                                        % (rel, number, target, top, ranks[top], ttop or "the repository root"))
                    continue
            a, b = node_of(rel), node_of(target)
            if a != b:
                node_edges[a][b].append((rel, number, target))
            ua, ub = unit_of(rel), unit_of(target)
            if ua != ub and ua[0] == ub[0]:
                unit_edges[ua][ub].append((rel, number, target))

    status = 0
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print("check-includes: library headers outside engine/ (see above)", file=sys.stderr)
        status = 1
    else:
        print("check-includes: only engine/ includes library headers")
    if not layers:
        return status

    for top in sorted(loose):
        layer_errors.append("%s/ holds sources (%s...) but is not in %s; add it to the table (or to the "
                            "folders outside it in tools/check_includes.py)" % (top, loose[top][0], LAYER_TABLE))
    for e in layer_errors:
        print(e, file=sys.stderr)

    circles = []
    graph = {a: set(bs) for a, bs in node_edges.items()}
    for comp in strongly_connected(graph):
        cycle = shortest_cycle(graph, comp, comp[0])
        lines = ["circle between folders %s: %s" % (", ".join(comp), " -> ".join(cycle))]
        for a in comp:
            for b in sorted(node_edges[a]):
                if b in comp:
                    lines.append("    %s -> %s:" % (a, b))
                    lines.extend(format_sites(node_edges[a][b]))
        circles.append("\n".join(lines))
    # Units of one folder: every pair that includes each other directly.
    for ua in sorted(unit_edges):
        for ub in sorted(unit_edges[ua]):
            if ub > ua and ua in unit_edges.get(ub, {}):
                from_header = lambda sites: any(not site[0].endswith(".cpp") for site in sites)
                if not (from_header(unit_edges[ua][ub]) and from_header(unit_edges[ub][ua])):
                    continue
                name = lambda u: os.path.join(u[0], u[1])
                lines = ["circle between units %s and %s (a header and its source are one unit):" % (name(ua), name(ub)),
                         "    %s -> %s:" % (name(ua), name(ub))]
                lines.extend(format_sites(unit_edges[ua][ub]))
                lines.append("    %s -> %s:" % (name(ub), name(ua)))
                lines.extend(format_sites(unit_edges[ub][ua]))
                circles.append("\n".join(lines))
    for c in circles:
        print(c, file=sys.stderr)

    if layer_errors or circles:
        print("check-includes: %d include(s) against %s, %d circle(s) (see above)"
              % (len(layer_errors), LAYER_TABLE, len(circles)), file=sys.stderr)
        status = 1
    else:
        print("check-includes: every include follows %s; no folders or units include each other in a circle"
              % LAYER_TABLE)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
