#include "data/user_dump.h"

#include "data/kest_user_data.h"

nlohmann::json UserDump(const Kest_UserData& store) {
  // Read back from the containers' own texts, so the dump cannot drift from the save file.
  nlohmann::json out = nlohmann::json::object();
  for (const Kest_BaseDataContainer* c : store.dataContainers) {
    auto fields = nlohmann::json::parse(c->Cv2String(), nullptr, false);
    if (!fields.is_object()) continue;
    for (auto& [key, value] : fields.items()) out[key] = value;
  }
  return out;
}
