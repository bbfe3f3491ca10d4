#pragma once
// Data assets: designer data kept in content/data/<name>.json (beans, powers, levels...),
// read through the type's field table, shared and never changed at run time.
//
// A component names one with a DataRef<T> field: "levelData": "levels". Loading the
// component loads the asset (once per run) and reports its problems like any field's.
// The field may also give the asset's fields inline (an object instead of a name): the
// component then holds its own unnamed asset — handy for tests and one-off objects.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/fields.h"

namespace platform {

namespace detail {
// Reads content/data/<name>.json; nullptr with `error` set when it cannot be read.
std::shared_ptr<const nlohmann::json> LoadDataJson(const std::string& name, std::string& error);
std::string DataDisplayPath(const std::string& name);
}  // namespace detail

template <HasDescribeFields T>
class DataRef {
 public:
  DataRef() = default;

  const T* Get() const { return asset.get(); }
  const T* operator->() const { return asset.get(); }
  const T& operator*() const { return *asset; }
  explicit operator bool() const { return static_cast<bool>(asset); }
  const std::string& Name() const { return name; }

  // Loads (or takes from the cache) the asset `name`. Problems are appended to `errors`.
  static DataRef Load(const std::string& name, std::vector<std::string>& errors) {
    DataRef ref;
    ref.name = name;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
      ref.asset = it->second;
      return ref;
    }
    std::string error;
    auto json = detail::LoadDataJson(name, error);
    if (!json) {
      errors.push_back(error);
      return ref;
    }
    auto asset = std::make_shared<T>();
    ReadContext ctx;
    ctx.file = detail::DataDisplayPath(name);
    std::vector<std::string> found;
    ctx.errors = &found;
    FieldCodec<T>::Read(*json, *asset, ctx);
    if (!found.empty()) {
      errors.insert(errors.end(), found.begin(), found.end());
      return ref;
    }
    cache[name] = asset;
    ref.asset = asset;
    return ref;
  }

  // An unnamed asset read from `j` (an object of the asset's fields), not cached.
  static DataRef Inline(const nlohmann::json& j, ReadContext& ctx) {
    auto asset = std::make_shared<T>();
    FieldCodec<T>::Read(j, *asset, ctx);
    DataRef ref;
    ref.asset = std::move(asset);
    return ref;
  }
  // Wraps an asset made in code (tests, generated data).
  static DataRef Own(std::shared_ptr<const T> asset, std::string name = {}) {
    DataRef ref;
    ref.name = std::move(name);
    ref.asset = std::move(asset);
    return ref;
  }

  // Forgets every loaded asset of this type (tests that rewrite content).
  static void ClearCache() { Cache().clear(); }

 private:
  static std::map<std::string, std::shared_ptr<const T>>& Cache() {
    static std::map<std::string, std::shared_ptr<const T>> cache;
    return cache;
  }
  std::string name;
  std::shared_ptr<const T> asset;
};

template <class T>
struct FieldCodec<DataRef<T>> {
  static void Read(const nlohmann::json& j, DataRef<T>& out, ReadContext& ctx) {
    if (detail::JsonIsNull(j)) {
      out = DataRef<T>();
      return;
    }
    if (detail::JsonIsObject(j)) {
      out = DataRef<T>::Inline(j, ctx);
      return;
    }
    if (!detail::JsonIsString(j)) {
      ctx.ExpectedGot("a data asset name (string), its fields (object) or null", j);
      return;
    }
    std::vector<std::string> errors;
    out = DataRef<T>::Load(detail::JsonString(j), errors);
    for (const auto& e : errors) ctx.Error("data asset \"" + detail::JsonString(j) + "\": " + e);
  }
};

}  // namespace platform
