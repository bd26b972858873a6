#include "board/kest_data_utils.h"

#include "board/game_manager.h"
#include "board/level/level_source.h"
#include "online/config.h"

std::string Kest_DataUtils::GetDataClientByFolder(const std::string& path, bool setLoadFrom) {
  level_source::Text found = level_source::Find(path, Config::BUILD_VIDEO_EDT_ON);
  if (setLoadFrom && found.from != level_source::From::Nowhere)
    GameManager::loadFrom = found.from == level_source::From::DataFolder ? 1 : 0;
  return std::move(found.text);
}

std::string Kest_DataUtils::GetDataClientByResources(const std::string& nameFile) {
  return level_source::BuiltIn(nameFile);
}
