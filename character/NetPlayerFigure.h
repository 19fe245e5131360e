#pragma once
// What a session player is in the scene beyond the device's own player: the figure of a player
// whose input arrives over the network, and the figure's replicated parts in the player's table
// order. The game's player hooks use both for every player they dress. Main thread only.
#include <string>
#include <string_view>
#include <vector>

class Floppet;
class LocalPlayer;
class Ragdoll;
struct FloppetSegment;

namespace engine {
class Object;
}
namespace Multiplayer {
class NetPlayer;
}

namespace NetPlayerFigure {

/// The ragdoll's segment under its field name ("partHead", "partBall", ...), or null.
const FloppetSegment* Segment(const Ragdoll& ragdoll, std::string_view field);
/// The rigid-body objects of the parts of Multiplayer::NetPlayer::kBodyParts, in that order (a
/// part the ragdoll lacks is null).
std::vector<engine::Object*> Bodies(const Ragdoll& ragdoll);
/// The same for the figure under `player` (the player's object); empty when it has none.
std::vector<engine::Object*> BodiesUnder(engine::Object& player);

/// Makes the figure of a player of another device from `templateName` under `player`: the
/// template's own input reading (LocalPlayer) is taken off and its camera rig deactivated, the
/// ball is bound, the figure initialised and given its NetFigureFollower. Returns null (logged)
/// when the template cannot be made or has no figure.
Floppet* SpawnRemote(engine::Object& player, const std::string& templateName = "Player");

/// Gives a freshly spawned session player its figure: a player of this device the player
/// template as the device's own player (LocalPlayer::Spawn, its input then taken by the
/// session's path, and a NetFigureFollower for when its bodies are not master), any other the
/// figure of SpawnRemote. Returns the device's own player, or null
/// for another device's player (and when the template fails).
LocalPlayer* Dress(Multiplayer::NetPlayer& player);

/// The figure side of every session player's input path (Multiplayer::NetMoveHooks): a figure
/// takes input while it exists and its input is not disabled; the devices are read through the
/// player's controls; walk and jump stop while the pause menu shows, or in a lobby while any
/// menu shows; the figure's grab is its hasGrabbed; the step's input goes to the controls'
/// HandleInput.
void InstallMoveHooks();

}  // namespace NetPlayerFigure
