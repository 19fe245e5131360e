#include "GameOptions.h"

#include <charconv>

GameOptions ParseGameOptions(const std::vector<std::string>& args) {
  GameOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        o.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--scene") {
      if (auto v = value("--scene")) o.scene = *v;
    } else if (a == "--frames") {
      if (auto v = value("--frames")) {
        long long n = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), n);
        if (r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 0) o.error = "--frames takes a whole number";
        else o.frames = n;
      }
    } else if (a == "--set") {
      if (auto v = value("--set")) {
        size_t eq = v->find('=');
        if (eq == std::string::npos || eq == 0) o.error = "--set takes KEY=VALUE";
        else o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
      }
    } else if (a == "--script") {
      if (auto v = value("--script")) o.keyScript = *v;
    } else if (a == "--dump") {
      if (auto v = value("--dump")) o.dumpFile = *v;
    } else if (a == "--screenshot") {
      if (auto v = value("--screenshot")) o.screenshot = *v;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a.rfind("--", 0) == 0) {
      o.error = "unknown option " + a;
    } else {
      o.links.push_back(a);
    }
    if (!o.error.empty()) break;
  }
  return o;
}

const char* GameUsage() {
  return "usage: floppet [--headless] [--scene NAME] [--frames N] [--set KEY=VALUE]...\n"
         "               [--script KEYS] [--dump FILE] [--screenshot FILE] [floppetkeelo://connect?s=...&p=...]\n";
}
