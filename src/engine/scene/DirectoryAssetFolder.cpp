/*
 * Serves asset files from a folder on disk: relative paths are checked, joined to the root and
 * read up to a size limit, and file errors come back as values or empty results.
 */
#include "engine/scene/DirectoryAssetFolder.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/FileRead.h"

namespace engine {

namespace fs = std::filesystem;

// Trailing slashes go, so "assets//" becomes "assets" and Describe adds just one. A lone "/"
// stays, since an empty root would make the paths relative.
DirectoryAssetFolder::DirectoryAssetFolder(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string DirectoryAssetFolder::Describe(const std::string& path) const { return root_ + "/" + path; }

std::optional<std::string> DirectoryAssetFolder::Read(const std::string& path, std::string& error) const {
  // Callers check names; this is the last line against a path that leaves the folder.
  if (!IsValidAssetName(path)) {
    error = "not a path inside the asset folder";
    return std::nullopt;
  }
  FileRead file = ReadFileAtMost((fs::path(root_) / path).string(), kMaxAssetFileBytes);
  if (!file.ok()) {
    error = file.result == FileRead::Result::Missing ? "no such file" : file.error;
    return std::nullopt;
  }
  return std::move(file.text);
}

bool DirectoryAssetFolder::Exists(const std::string& path) const {
  std::error_code code;
  // Passing an error code makes a failed lookup give false instead of an exception.
  return IsValidAssetName(path) && fs::is_regular_file(fs::path(root_) / path, code);
}

std::vector<std::string> DirectoryAssetFolder::List(const std::string& subfolder) const {
  std::vector<std::string> found;
  std::error_code code;
  fs::path base = fs::path(root_);
  fs::path folder = base / subfolder;
  if (!fs::is_directory(folder, code)) return found;
  // A failed step sets code and ends the walk, keeping what was found so far.
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, code);
       !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
    // Results are relative to the root, not to subfolder, so one such as "scenes/Level1.json" can
    // be passed to Read as it is.
    if (it->is_regular_file(code) && it->path().extension() == ".json")
      found.push_back(fs::relative(it->path(), base, code).generic_string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace engine
