/*
 * Turns the records of saved objects into one JSON document and back, and moves that text to and
 * from the file store. Saving goes through Collect and DocumentText to a write; loading goes from
 * a read to ParseDocument, with KeepAside for a file that fails. LoadData, SaveData and ObjToData
 * each replace currentStoreDatas, so a caller that still needs its records must copy them before
 * the next of these calls.
 */
#include "game/persistence/StoreDataManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Log.h"
#include "game/core/IStoreable.h"

namespace pondaro {

StoreDatasClass StoreDataManager::currentStoreDatas;

bool StoreDataManager::CheckForData(const std::string& filename) {
  return engine::files().exists(filename);
}

void StoreDataManager::LoadData(const std::string& filename) {
  // The buffer is emptied first, so that a missing or unreadable file does not leave the records
  // of an earlier call behind.
  currentStoreDatas = StoreDatasClass();
  if (!CheckForData(filename)) return;
  const std::optional<std::string> text = engine::files().readText(filename);
  // This text stands when the read itself gives nothing; ParseDocument replaces it when there is
  // text that does not parse.
  std::string fault = "cannot be read";
  std::optional<StoreDatasClass> document;
  if (text) document = ParseDocument(*text, &fault);
  if (document) {
    currentStoreDatas = std::move(*document);
  } else {
    KeepAside(filename, fault);
  }
}

StoreDatasClass StoreDataManager::Collect(const std::vector<IStoreable*>& datasToStore) {
  StoreDatasClass document;
  document.datas.reserve(datasToStore.size());
  for (IStoreable* storeable : datasToStore) document.datas.push_back(storeable->ReturnData());
  return document;
}

void StoreDataManager::SaveData(const std::vector<IStoreable*>& datasToStore,
                                const std::string& filename) {
  currentStoreDatas = Collect(datasToStore);
  // An existing file keeps its earlier records here, although the buffer is already empty.
  if (currentStoreDatas.datas.empty()) return;
  SaveObjToJson(DocumentText(currentStoreDatas), filename);
}

void StoreDataManager::DeleteData(const std::string& filename) {
  if (CheckForData(filename)) engine::files().remove(filename);
}

std::string StoreDataManager::ObjToData(const std::vector<IStoreable*>& datasToStore) {
  currentStoreDatas = Collect(datasToStore);
  return DocumentText(currentStoreDatas);
}

void StoreDataManager::SaveObjToJson(const std::string& text, const std::string& filename) {
  if (!engine::files().writeText(filename, text)) {
    engine::log::error("could not write \"" + filename + "\"");
  }
}

std::string StoreDataManager::LoadObjToString(const std::string& filename) {
  return engine::files().readText(filename).value_or(std::string());
}

std::string StoreDataManager::DocumentText(const StoreDatasClass& document) {
  return engine::dumpJson(engine::toJson(document), engine::JsonStyle{.escapeSlash = true});
}

std::optional<StoreDatasClass> StoreDataManager::ParseDocument(std::string_view text,
                                                               std::string* fault) {
  std::string error;
  const std::optional<engine::Json> json = engine::parseJson(text, &error);
  StoreDatasClass document;
  // Valid JSON such as [1] gives the parser no fault to report, so one is set here.
  if (json && !json->is_object()) error = "not a holder document";
  // The tests run in this order because the later ones dereference json. A document filled only in
  // part is dropped with the return.
  if (!json || !json->is_object() || !engine::fromJson(*json, document, &error)) {
    if (fault) *fault = error;
    return std::nullopt;
  }
  return document;
}

void StoreDataManager::KeepAside(const std::string& filename, const std::string& fault) {
  // The move comes before the log line, which names the place the file went to.
  const auto aside = engine::files().moveAside(filename);
  engine::log::error("\"" + filename + "\" is unreadable (" + fault + "); " +
                     (aside ? "kept as \"" + aside->filename().string() + "\""
                            : std::string("could not keep it aside")));
}

}  // namespace pondaro
