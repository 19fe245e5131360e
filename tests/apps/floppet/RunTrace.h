#pragma once
// Reads what a headless run left behind: a whole file, and the numbers of the run trace's lines
// ("KIND STEP FRAME NEWEST V1 V2 ... PATH", see apps/floppet/ScriptedRun.h).
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace floppet_test {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// The first `count` values of every trace line of `kind` ending with `path`, in order.
inline std::vector<std::vector<double>> TraceValues(const std::string& dump, const std::string& kind,
                                                    const std::string& path, std::size_t count) {
  std::vector<std::vector<double>> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(kind + " ", 0) != 0 || l.size() < path.size() || l.compare(l.size() - path.size(), path.size(), path) != 0) continue;
    std::istringstream w(l.substr(kind.size(), l.size() - kind.size() - path.size()));
    long long step = 0, frame = 0, newest = 0;
    std::vector<double> v(count);
    w >> step >> frame >> newest;
    for (double& x : v) w >> x;
    if (!w.fail()) out.push_back(v);
  }
  return out;
}

}  // namespace floppet_test
