#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/StoreDatasClass.h"

namespace pondaro {

class IStoreable;

// The file layer under the saved farm and the inventory: whole files of holder documents in the
// persistent data folder. One save or load at a time (shared buffer).
class StoreDataManager {
 public:
  // The document being read or written.
  static StoreDatasClass currentStoreDatas;

  static bool CheckForData(const std::string& filename);
  // Parses the file into currentStoreDatas; no file, or one that cannot be read (then kept aside),
  // gives no records.
  static void LoadData(const std::string& filename);
  // Writes the records of the objects; with no records nothing is written.
  static void SaveData(const std::vector<IStoreable*>& datasToStore, const std::string& filename);
  static void DeleteData(const std::string& filename);
  // The document text of the objects' records; nothing is written.
  static std::string ObjToData(const std::vector<IStoreable*>& datasToStore);
  static void SaveObjToJson(const std::string& text, const std::string& filename);
  // The file's text, or empty when there is none.
  static std::string LoadObjToString(const std::string& filename);

  // Compact JSON with every "/" of a text escaped, so that a document never holds "//" and the
  // documents of a farm file can be split apart again.
  static std::string DocumentText(const StoreDatasClass& document);
  // Nothing (with the fault) when the text is not a holder document.
  static std::optional<StoreDatasClass> ParseDocument(std::string_view text,
                                                      std::string* fault = nullptr);
  // Renames an unreadable file out of the way, with one log line.
  static void KeepAside(const std::string& filename, const std::string& fault);

 private:
  static StoreDatasClass Collect(const std::vector<IStoreable*>& datasToStore);
};

}  // namespace pondaro
