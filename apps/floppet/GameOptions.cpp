/*
 * Turns the argument list into a GameOptions in one pass from left to right. Nothing is printed
 * and the process is not ended here: the first problem goes into error, which stops the pass, and
 * the caller gets the partly filled options back. Rules that involve two options are checked after
 * the pass, so the order of the options does not matter to them.
 */
#include "GameOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// True for 1 to `most` characters that all pass `ok`. The cast matters: the character class
// functions are undefined for negative values, which a plain char can hold for bytes above 127.
bool AllOf(const std::string& s, size_t most, bool (*ok)(unsigned char)) {
  return !s.empty() && s.size() <= most && std::all_of(s.begin(), s.end(), [&](char c) { return ok(static_cast<unsigned char>(c)); });
}
bool UserChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; }
bool TokenChar(unsigned char c) { return std::isalnum(c) != 0; }

// Reads a whole decimal port number. from_chars takes no leading space or sign for an unsigned
// number, so "-1" and "+80" fail, and the end check refuses "80x". The range is tested before
// narrowing, as 65536 would otherwise become 0.
std::optional<uint16_t> Port(const std::string& text, bool zeroOk) {
  unsigned n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n > 65535 || (!zeroOk && n == 0)) return std::nullopt;
  return static_cast<uint16_t>(n);
}

}  // namespace

GameOptions ParseGameOptions(const std::vector<std::string>& args) {
  GameOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with "--", and moves i past it.
    // The pointer refers into args. With nothing left it sets the error and returns null, so
    // callers only need to skip their work.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        o.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--screen-dpi") {
      if (auto v = value("--screen-dpi")) {
        double d = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), d);
        // Written as a negated range so that "nan", which from_chars accepts, is refused too:
        // every comparison with it is false. The tests of --frame-time and the datagram shares
        // rely on the same form.
        if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !(d > 0 && d <= 2000))
          o.error = "--screen-dpi takes dots per inch above 0, at most 2000";
        else o.screenDpi = d;
      }
    } else if (a == "--scene") {
      if (auto v = value("--scene")) o.scene = *v;
    } else if (a == "--frames") {
      if (auto v = value("--frames")) {
        long long n = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), n);
        // The end check refuses "10.5", where reading stops at the point. 0 is accepted.
        if (r.ec != std::errc() || r.ptr != v->data() + v->size() || n < 0) o.error = "--frames takes a whole number";
        else o.frames = n;
      }
    } else if (a == "--frame-time") {
      if (auto v = value("--frame-time")) {
        double t = 0;
        auto r = std::from_chars(v->data(), v->data() + v->size(), t);
        // Beyond a second a frame only hits the step cap harder; at 0 no time would pass.
        if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !(t > 0 && t <= 1))
          o.error = "--frame-time takes seconds above 0, at most 1";
        else o.frameTime = t;
      }
    } else if (a == "--set") {
      if (auto v = value("--set")) {
        // Splits at the first '=', so "a=b=c" stores "b=c" under "a", and "a=" stores an empty
        // value. Repeated options are kept in order, duplicates included.
        size_t eq = v->find('=');
        if (eq == std::string::npos || eq == 0) o.error = "--set takes KEY=VALUE";
        else o.settings.emplace_back(v->substr(0, eq), v->substr(eq + 1));
      }
    } else if (a == "--script") {
      if (auto v = value("--script")) o.keyScript = *v;
    } else if (a == "--dump") {
      if (auto v = value("--dump")) o.dumpFile = *v;
    } else if (a == "--dump-poses") {
      if (auto v = value("--dump-poses")) {
        // Shares dumpFile with --dump, so the last file named is the one used.
        o.dumpFile = *v;
        o.traceMechanisms = false;
      }
    } else if (a == "--screenshot") {
      if (auto v = value("--screenshot")) o.screenshot = *v;
    } else if (a == "--user") {
      // Shown to other players and written in logs: plain characters only.
      if (auto v = value("--user")) {
        if (AllOf(*v, 64, UserChar)) o.user = *v;
        else o.error = "--user takes 1 to 64 letters, digits, '_', '-' or '.'";
      }
    } else if (a == "--lobby") {
      if (auto v = value("--lobby")) {
        // The last colon separates the port, which lets the address contain colons: "::1:7000"
        // gives "::1" and 7000. An empty address or port 0 is refused, since there would be
        // nothing to connect to.
        const size_t colon = v->rfind(':');
        auto port = colon == std::string::npos ? std::nullopt : Port(v->substr(colon + 1), false);
        if (!port || colon == 0) {
          o.error = "--lobby takes ADDRESS:PORT";
        } else {
          o.lobbyAddress = v->substr(0, colon);
          o.lobbyPort = *port;
        }
      }
    } else if (a == "--host-port") {
      if (auto v = value("--host-port")) {
        // Unlike the lobby's port, 0 is valid here. hostPort stays unset without the option, so
        // "any port" and "not given" remain distinct.
        if (auto port = Port(*v, true)) o.hostPort = *port;
        else o.error = "--host-port takes a port number (0: any)";
      }
    } else if (a == "--datagram-loss" || a == "--datagram-duplication") {
      if (auto v = value(a.c_str())) {
        double share = -1;
        auto r = std::from_chars(v->data(), v->data() + v->size(), share);
        if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !(share >= 0 && share <= 1)) o.error = a + " takes a share from 0 to 1";
        else (a == "--datagram-loss" ? o.datagramLoss : o.datagramDuplication) = share;
      }
    } else if (a == "--host") {
      o.host = true;
    } else if (a == "--join") {
      // The same form a lobby's search token has in an invitation link.
      if (auto v = value("--join")) {
        if (AllOf(*v, 64, TokenChar)) o.joinToken = *v;
        else o.error = "--join takes a search token of 1 to 64 letters and digits";
      }
    } else if (a == "--token-file") {
      if (auto v = value("--token-file")) o.tokenFile = *v;
    } else if (a == "--share-file") {
      if (auto v = value("--share-file")) o.shareFile = *v;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a.rfind("--", 0) == 0) {
      // Must come after the known options. Only a double dash counts as an option here; anything
      // else, "-x" included, goes into links.
      o.error = "unknown option " + a;
    } else {
      o.links.push_back(a);
    }
    // Stops at once so that a later argument cannot replace the first message.
    if (!o.error.empty()) break;
  }
  // Both checks wait for the end of the pass: "--token-file f --host" is as good as the reverse
  // order. They run only without an earlier error, which would otherwise be overwritten.
  if (o.error.empty() && o.host && !o.joinToken.empty()) o.error = "--host and --join exclude each other";
  if (o.error.empty() && !o.tokenFile.empty() && !o.host) o.error = "--token-file goes with --host";
  return o;
}

const char* GameUsage() {
  return "usage: floppet [--headless] [--scene NAME] [--frames N] [--frame-time SECONDS] [--set KEY=VALUE]...\n"
         "               [--script KEYS] [--dump FILE | --dump-poses FILE] [--screenshot FILE] [floppetkeelo://connect?s=...&p=...]\n"
         "               [--user NAME] [--lobby ADDR:PORT] [--host-port N] [--host [--token-file FILE] | --join TOKEN]\n"
         "               [--datagram-loss P] [--datagram-duplication P] [--share-file FILE] [--touch] [--screen-dpi N]\n";
}
