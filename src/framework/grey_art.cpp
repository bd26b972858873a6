#include "framework/grey_art.h"

#include <map>
#include <memory>

engine::Color GreyOf(engine::Color c) {
  // Perceived brightness, lifted a little so dark buttons do not turn black.
  float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  y = engine::Lerp(y, 0.75f, 0.2f);
  return {y, y, y, c.a};
}

engine::ArtRef GreyArt(const engine::ArtRef& normal) {
  if (!normal) return nullptr;
  struct Entry {
    std::weak_ptr<const engine::SpriteArt> original;
    engine::ArtRef grey;
  };
  static std::map<const engine::SpriteArt*, Entry> cache;
  auto it = cache.find(normal.get());
  if (it != cache.end() && !it->second.original.expired()) return it->second.grey;
  // Drop entries whose originals are gone before their addresses are reused.
  std::erase_if(cache, [](const auto& kv) { return kv.second.original.expired(); });

  auto grey = std::make_shared<engine::SpriteArt>(*normal);
  grey->name = normal->name + "#grey";
  for (auto& part : grey->parts) {
    part.fill = GreyOf(part.fill);
    part.fill2 = GreyOf(part.fill2);
    part.outline = GreyOf(part.outline);
  }
  cache[normal.get()] = {normal, grey};
  return grey;
}
