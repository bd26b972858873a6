/*
 * Asks level_source for a level's text and translates the origin it reports into the Source codes
 * callers compare.
 */
#include "board/kest_data_utils.h"

#include "board/game_manager.h"
#include "board/level/level_source.h"
#include "device/config.h"

Kest_DataUtils::Found Kest_DataUtils::GetLevelText(const std::string& path, bool setLoadFrom) {
  level_source::Text found = level_source::Find(path, Config::BUILD_VIDEO_EDT_ON);
  if (found.from == level_source::From::Nowhere) return {};
  const Source source = found.from == level_source::From::DataFolder ? Source::Downloaded : Source::BuiltIn;
  // Reached only after a find, so a failed lookup leaves the earlier loadFrom in place.
  if (setLoadFrom) GameManager::loadFrom = int32_t(source);
  return {std::move(found.text), source};
}

std::string Kest_DataUtils::GetDataClientByResources(const std::string& nameFile) {
  return level_source::BuiltIn(nameFile);
}
