/*
 * Pins down the byte format in which a ragdoll preset travels between players, and how reading it
 * back reacts to damaged input. A blob is a big-endian text length, the JSON text, then one flag
 * bit for each of four textures, where a set bit is followed, from the next whole byte, by a
 * length and the texture's bytes. The helpers assemble expected blobs by hand, so the writer is
 * compared with fixed bytes and not only with its own reader. Later tests tamper with such blobs
 * to tell two kinds of refusal apart, and the last one covers the preset's parts and colour text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/RagdollPresetMetadata.h"
#include "multiplayer/NetStream.h"
#include "tests/content/ContentTestUtil.h"

using floppet_test::Bytes;
using floppet_test::StorageTest;

namespace {

// The default skin: body and hard hat, no folder, no colours, no textures.
std::shared_ptr<RagdollPresetMetadata> DefaultSkin() {
  // The upper and lower body stay null here. The JSON still writes both, with the same text as a
  // part whose fields are all empty, which is why kDefaultJson contains kEmptyPart twice.
  auto p = std::make_shared<RagdollPresetMetadata>();
  p->SetItemType(WorkshopItemType::RagdollPreset);
  p->main = std::make_shared<RagdollPresetPartMetadata>();
  p->main->modelPath = "builtin:FloppetDefaultBody";
  p->head = std::make_shared<RagdollPresetPartMetadata>();
  p->head->modelPath = "builtin:FloppetHardHat";
  return p;
}

// Must stay above kDefaultJson: both are built at start-up in the order they are defined, and
// kDefaultJson reads this one.
const std::string kEmptyPart = R"({"modelPath":"","color1":"","color2":"","color3":""})";
// Key order and the lack of white space are part of the expectation, because the blob and its
// digest are compared byte for byte. Any change to this text also changes the 418 and the digests
// used below.
const std::string kDefaultJson =
    R"({"type":"RagdollPreset","workshopId":0,"title":"","description":"","typeTags":1,"playerTags":7,)"
    R"("themeTags":"","flags":0,)"
    R"("main":{"modelPath":"builtin:FloppetDefaultBody","color1":"","color2":"","color3":""},)"
    R"("head":{"modelPath":"builtin:FloppetHardHat","color1":"","color2":"","color3":""},)"
    R"("upperBody":)" + kEmptyPart + R"(,"lowerBody":)" + kEmptyPart + "}";

// Highest byte first: 418 is 0x000001A2 and becomes 00 00 01 A2.
std::vector<uint8_t> BigEndian(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}

// Joins the pieces in the order given. An element written as {0x00} becomes a vector holding that
// one byte, not a vector of that size, because brace initialisation prefers the element list.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Only the length of 8 matters to the blob, which carries texture bytes unread. The expected blobs
// spell that length out as BigEndian(8), so both must change together.
const std::vector<uint8_t> kHeadTexture = {0x89, 'P', 'N', 'G', 'D', 'A', 'T', 'A'};

}  // namespace

// The four absent textures cost four zero bits, which share a single byte: 4 + 418 + 1 = 423 bytes
// in all.
TEST(PresetBlob, WithoutTexturesIsLengthJsonAndOneFlagByte) {
  auto skin = DefaultSkin();
  // Kept as a reference so that the last check can compare addresses: a second GetSerialized must
  // return the very same vector, not an equal one.
  const std::vector<uint8_t>& blob = skin->GetSerialized();
  ASSERT_EQ(kDefaultJson.size(), 418u);
  std::vector<uint8_t> expected = Cat({BigEndian(418), Bytes(kDefaultJson), {0x00}});
  EXPECT_EQ(blob, expected);
  EXPECT_EQ(blob.size(), 418u + 5u);
  // The digest is MD5 over exactly those bytes (computed independently).
  EXPECT_EQ(RagdollPresetMetadata::FormatCRC(skin->GetCRC()), "B9354C82733917664A4E7951D7C4DBC5");
  EXPECT_EQ(&skin->GetSerialized(), &blob) << "built once";
}

TEST_F(StorageTest, HeadTextureFromTheFolderFollowsItsFlag) {
  auto skin = DefaultSkin();
  // The test's storage root stands behind "pr:", so this folder is the MainCharacter directory
  // written on the next line. The head part has no bytes of its own, which makes the serializer
  // look for ModelHead.png there.
  skin->folder = "pr:MainCharacter";
  WriteFile(Root() / "MainCharacter" / "ModelHead.png", std::string(kHeadTexture.begin(), kHeadTexture.end()));
  std::vector<uint8_t> blob = skin->Serialize();
  // Flags: ModelFull 0, ModelHead 1 in the top two bits; then the head's length and bytes from the
  // next byte; then a byte with the flags of the upper and lower body in its top two bits.
  std::vector<uint8_t> expected = Cat({BigEndian(418), Bytes(kDefaultJson), {0x40}, BigEndian(8), kHeadTexture, {0x00}});
  EXPECT_EQ(blob, expected);
  EXPECT_EQ(RagdollPresetMetadata::FormatCRC(skin->GetCRC()), "E47400179CA1F299AA34951B5FF38841");

  // The same texture given as the part's bytes (no folder) makes the same blob.
  auto other = DefaultSkin();
  other->head->bytes = kHeadTexture;
  EXPECT_EQ(other->Serialize(), expected);
}

// After each texture the next flag starts a fresh byte, so all four flags appear as 0x80 instead
// of sharing one byte. The last texture ends the blob with no flag byte after it.
TEST(PresetBlob, AllFourTexturesAndTheirPadding) {
  auto p = DefaultSkin();
  p->upperBody = std::make_shared<RagdollPresetPartMetadata>();
  p->lowerBody = std::make_shared<RagdollPresetPartMetadata>();
  p->main->bytes = std::vector<uint8_t>{1};
  // An empty vector is still a texture: its flag is set and a length of 0 follows. Only an unset
  // optional means that there is no texture.
  p->head->bytes = std::vector<uint8_t>{};
  p->upperBody->bytes = std::vector<uint8_t>{2, 3};
  p->lowerBody->bytes = std::vector<uint8_t>{4};
  std::vector<uint8_t> expected = Cat({BigEndian(418), Bytes(kDefaultJson), {0x80}, BigEndian(1), {1}, {0x80},
                                       BigEndian(0), {0x80}, BigEndian(2), {2, 3}, {0x80}, BigEndian(1), {4}});
  EXPECT_EQ(p->Serialize(), expected);
}

TEST(PresetBlob, RoundTripGivesBackTheSameBytesAndDigest) {
  auto p = DefaultSkin();
  p->title = "Blue \xC3\xA9t\xC3\xA9";
  p->upperBody = std::make_shared<RagdollPresetPartMetadata>();
  // The part has to exist before the SetColor call below, which throws std::logic_error for a part
  // that is null.
  p->upperBody->modelPath = "mdl:Coat";
  p->SetColor(WorkshopItemType::ModelUpperBody, 2, {0.0f, 0.0f, 1.0f, 1.0f});
  p->head->bytes = kHeadTexture;
  p->lowerBody = std::make_shared<RagdollPresetPartMetadata>();
  p->lowerBody->bytes = std::vector<uint8_t>(3000, 7);
  // A copy, so the comparisons below do not depend on what p keeps in its cache.
  const std::vector<uint8_t> blob = p->GetSerialized();

  auto back = RagdollPresetMetadata::Deserialize(blob);
  ASSERT_TRUE(back);
  // A received preset has no folder, so its textures can only come from the bytes stored in its
  // parts.
  EXPECT_EQ(back->folder, "");
  EXPECT_EQ(back->GetSerialized(), blob);
  EXPECT_EQ(back->GetCRC(), p->GetCRC());
  EXPECT_TRUE(back->CheckCRC(p->GetCRC()));
  EXPECT_EQ(back->title, p->title);
  EXPECT_EQ(back->upperBody->color2, "0000FF");
  EXPECT_EQ(back->head->bytes, kHeadTexture);
  // Absent textures must come back unset, not as empty vectors. Otherwise writing the preset again
  // would set their flags and change the digest.
  EXPECT_FALSE(back->main->bytes.has_value());
  EXPECT_FALSE(back->upperBody->bytes.has_value());
  EXPECT_EQ(back->lowerBody->bytes, p->lowerBody->bytes);
  // Rebuilt from its parts, the received preset writes the very same blob.
  EXPECT_EQ(back->Serialize(), blob);
}

TEST(PresetBlob, DigestText) {
  std::vector<uint8_t> crc;
  // Runs from 10 (0x0A) in steps of 17. The last value, 15 * 17 + 10 = 265, wraps to 9, so the
  // text must keep the leading zero in both its first and its last pair.
  for (int i = 0; i < 16; ++i) crc.push_back(static_cast<uint8_t>(i * 17 + 10));
  EXPECT_EQ(RagdollPresetMetadata::FormatCRC(crc), "0A1B2C3D4E5F708192A3B4C5D6E7F809");
  EXPECT_EQ(RagdollPresetMetadata::FormatCRC({}), "(null)");
  auto skin = DefaultSkin();
  EXPECT_FALSE(skin->CheckCRC(std::vector<uint8_t>(15, 0)));
  std::vector<uint8_t> wrong = skin->GetCRC();
  // One flipped bit in the sixteenth byte: the comparison has to reach the end of the digest.
  wrong[15] ^= 1;
  EXPECT_FALSE(skin->CheckCRC(wrong));
}

// Blobs from another player: every length is checked against what is left and against a cap.
TEST(PresetBlob, HostileLengthsAreRefused) {
  const std::vector<uint8_t> good = DefaultSkin()->Serialize();
  std::vector<uint8_t> withHead = Cat({BigEndian(418), Bytes(kDefaultJson), {0x40}, BigEndian(8), kHeadTexture, {0x00}});
  // Takes the blob by value, so good and withHead stay intact. It overwrites bytes without growing
  // the vector, so the replacement must fit between the offset and the end.
  auto tamper = [](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    // True when a length is within its cap but asks for more bytes than are left. False when the
    // cap or the content itself is the reason for the refusal.
    bool overrun;  // else std::runtime_error
  };
  // Lengths sit just beyond the limit where they can. After the text length 419 bytes remain, so
  // 420 is one too many; after the texture length 9 remain, so 10 is. The texture length stands at
  // offset 4 + 418 + 1. Lengths over a cap are also longer than the blob, yet must not count as
  // overruns, so the cap has to be checked first.
  const Case cases[] = {
      {"empty", {}, true},
      {"three bytes", {0, 0, 1}, true},
      {"text length past the end", tamper(good, 0, BigEndian(419 + 1)), true},
      {"text length over the cap", tamper(good, 0, BigEndian(RagdollPresetMetadata::kMaxJsonBytes + 1)), false},
      {"text length of 4 GiB", tamper(good, 0, BigEndian(0xFFFFFFFFu)), false},
      {"no flag byte", std::vector<uint8_t>(good.begin(), good.end() - 1), true},
      {"texture length past the end", tamper(withHead, 4 + 418 + 1, BigEndian(9 + 1)), true},
      {"texture length over the cap", tamper(withHead, 4 + 418 + 1, BigEndian(RagdollPresetMetadata::kMaxTextureBytes + 1)),
       false},
      {"texture length negative as int32", tamper(withHead, 4 + 418 + 1, BigEndian(0x80000000u)), false},
      {"cut inside the texture", std::vector<uint8_t>(withHead.begin(), withHead.end() - 3), true},
      {"invalid JSON", Cat({BigEndian(5), Bytes("{\"a\":"), {0}}), false},
      {"JSON of the wrong shape", Cat({BigEndian(14), Bytes("{\"title\":true}"), {0}}), false},
      {"texture for a missing part", Cat({BigEndian(2), Bytes("{}"), {0x80}, BigEndian(1), {9}, {0}}), false},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    if (c.overrun)
      EXPECT_THROW(RagdollPresetMetadata::Deserialize(c.data), Multiplayer::NetStreamOverrun) << c.what;
    else
      EXPECT_THROW(
          {
            try {
              // An overrun must not pass for a refusal here. The inner catch records it as a
              // failure and then throws a plain std::runtime_error, which keeps the outer
              // expectation from reporting the same case again.
              RagdollPresetMetadata::Deserialize(c.data);
            } catch (const Multiplayer::NetStreamOverrun&) {
              ADD_FAILURE() << c.what << ": an overrun, expected a refusal";
              throw std::runtime_error("overrun");
            }
          },
          std::runtime_error)
          << c.what;
  }
  // The untampered blob is accepted, which shows that the cases above fail because of their
  // changes and not because of the blob they start from.
  EXPECT_TRUE(RagdollPresetMetadata::Deserialize(withHead));
}

// Unlike broken JSON, which throws, a text without any value gives a null preset and an error in
// the log. Callers therefore have to handle both outcomes.
TEST(PresetBlob, TextThatParsesToNothingIsLoggedAndGivesNull) {
  for (std::string text : {std::string(""), std::string("null"), std::string("  ")}) {
    // A new capture for each text, so that a message logged for an earlier one cannot satisfy the
    // check.
    engine::LogCapture log;
    auto blob = Cat({BigEndian(static_cast<uint32_t>(text.size())), Bytes(text), {0}});
    EXPECT_EQ(RagdollPresetMetadata::Deserialize(blob), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unable to deserialize metadata " + text)) << text;
  }
}

TEST_F(StorageTest, OversizedTextureFileIsSentAsNoTexture) {
  auto skin = DefaultSkin();
  skin->folder = "pr:Big";
  // One byte over the cap. The sender drops such a texture and writes a zero flag, which gives the
  // same blob as a skin without textures, where the reader would refuse the whole preset.
  WriteFile(Root() / "Big" / "ModelFull.png", std::string(RagdollPresetMetadata::kMaxTextureBytes + 1, 'x'));
  EXPECT_EQ(skin->Serialize(), DefaultSkin()->Serialize());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not sending the ModelFull texture"));
}

TEST(PresetParts, PartsColoursAndEmptiness) {
  RagdollPresetMetadata p;
  // Types that name no body part are programming errors and throw, and so does colouring a part
  // that is missing. Bad channel numbers and bad colour text, further down, are tolerated instead.
  EXPECT_THROW(p.GetPart(WorkshopItemType::Level), std::logic_error);
  EXPECT_THROW(p.SetPart(WorkshopItemType::RagdollPreset, nullptr), std::logic_error);
  EXPECT_THROW(p.SetColor(WorkshopItemType::ModelHead, 1, {1, 1, 1, 1}), std::logic_error);
  p.SetPart(WorkshopItemType::ModelHead, std::make_shared<RagdollPresetPartMetadata>());
  ASSERT_EQ(p.GetPart(WorkshopItemType::ModelHead), p.head);

  struct Case {
    engine::Color color;
    const char* text;
  };
  // Channels are clamped to 0..1, scaled by 255 and cut off, not rounded: 0.5 gives 127 (7F) and
  // 0.999 gives 254 (FE). Alpha is written first, and only when it is below 1, so an opaque colour
  // has six digits and the others eight.
  const Case cases[] = {
      {{1.0f, 0.0f, 0.0f, 1.0f}, "FF0000"},
      {{0.2f, 0.4f, 0.6f, 0.5f}, "7F336699"},
      {{2.0f, -1.0f, 0.999f, 1.0f}, "FF00FE"},
      {{0.0f, 0.0f, 0.0f, 0.0f}, "00000000"},
  };
  for (const Case& c : cases) {
    p.SetColor(WorkshopItemType::ModelHead, 3, c.color);
    EXPECT_EQ(p.head->color3, c.text);
  }
  p.head->color1 = "7F336699";
  engine::Color back = p.GetColor(WorkshopItemType::ModelHead, 1);
  EXPECT_FLOAT_EQ(back.a, 127.0f / 255.0f);
  EXPECT_FLOAT_EQ(back.r, 51.0f / 255.0f);
  // Neither six nor eight digits, so the text is no colour and reads as fully transparent black.
  p.head->color2 = "ABCDEF0";  // seven characters
  engine::Color none = p.GetColor(WorkshopItemType::ModelHead, 2);
  EXPECT_EQ(none.a, 0.0f);
  EXPECT_EQ(none.r, 0.0f);
  EXPECT_EQ(p.GetColor(WorkshopItemType::ModelHead, 0).a, 0.0f);
  EXPECT_EQ(p.GetColor(WorkshopItemType::ModelHead, 4).a, 0.0f);
  p.SetColor(WorkshopItemType::ModelHead, 4, {1, 1, 1, 1});  // no such channel: nothing changes
  // The joined text below is empty only if all three colours are, so this also shows that channel
  // 4 wrote nothing that clearing leaves behind.
  p.ClearColors();
  EXPECT_EQ(p.head->color1 + p.head->color2 + p.head->color3, "");

  EXPECT_TRUE(RagdollPresetPartMetadata::IsEmpty("builtin:FloppetNoHat"));
  EXPECT_TRUE(RagdollPresetPartMetadata::IsEmpty("builtin:FloppetNoUpper"));
  EXPECT_TRUE(RagdollPresetPartMetadata::IsEmpty("builtin:FloppetNoLower"));
  EXPECT_TRUE(RagdollPresetPartMetadata::IsEmpty(""));
  // The cast picks the overload that takes a part; a null part counts as empty, like an empty
  // model path.
  EXPECT_TRUE(RagdollPresetPartMetadata::IsEmpty(static_cast<const RagdollPresetPartMetadata*>(nullptr)));
  EXPECT_FALSE(RagdollPresetPartMetadata::IsEmpty("builtin:FloppetDefaultBody"));

  RagdollPresetPartMetadata src;
  src.modelPath = "mdl:Hat";
  src.color1 = "FF0000";
  src.suppressCustomTexture = true;
  src.bytes = std::vector<uint8_t>{1};
  // A clone takes over the model path and the colours, but neither the texture bytes nor the mark
  // to drop the texture.
  auto copy = RagdollPresetPartMetadata::Clone(&src);
  EXPECT_EQ(copy->modelPath, "mdl:Hat");
  EXPECT_EQ(copy->color1, "FF0000");
  EXPECT_FALSE(copy->suppressCustomTexture);
  EXPECT_FALSE(copy->bytes.has_value());
  EXPECT_EQ(RagdollPresetPartMetadata::Clone(nullptr), nullptr);
  EXPECT_EQ(RagdollPresetMetadata::LoadNetSkin(0, 1), nullptr);
}
