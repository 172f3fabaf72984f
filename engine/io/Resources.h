// Resources: loads game assets by resource path ("UI/Menu/GameBoard", "Data") from the resource
// folders, through loaders that each engine folder registers for its own asset types.
// Main thread only (other threads hand their requests over through MainThreadQueue).
#pragma once

#include "engine/io/TextAsset.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Resources {
public:
    // A loader turns a file's bytes into an asset; `path` is the resource path asked for (without
    // extension). Returning nullptr (or throwing) means the file could not be decoded.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path, const std::string& bytes)>;
    using UntypedLoader = std::function<std::shared_ptr<void>(const std::string& path, const std::string& bytes)>;

    // Registers a loader of T for the extensions (".png" or "png"), tried in the given order after
    // any extensions registered earlier for T; registering an extension again replaces its loader.
    // Register from an explicit init function: a self-registering static object in a static
    // library is dropped by the linker unless something else in its file is used.
    // With headBytes > 0, a file found in the resource folders is handed over as its first headBytes
    // bytes only (for large files whose loader reads the rest itself, later); bytes from elsewhere
    // (Decode) are whole.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader, std::size_t headBytes = 0) {
        RegisterUntyped(
            typeid(T), std::move(extensions),
            [loader = std::move(loader)](const std::string& path, const std::string& bytes) -> std::shared_ptr<void> {
                return loader(path, bytes);
            },
            headBytes);
    }

    // The asset of type T at the resource path: the first file found, root by root (Paths::
    // ResourceRoots order) and extension by extension, decoded by T's loader. Cached by (T, path),
    // so a second call gives the same object until UnloadAll. A miss (no loader, no file, a file that
    // does not decode, a path that is absolute or holds "..") gives nullptr and one logged warning.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadUntyped(path, typeid(T)));
    }

    // The same without the warning when no file is found: for probing optional variants (a
    // language folder's copy before the plain one). Every other failure is still logged.
    template <class T>
    static std::shared_ptr<T> TryLoad(const std::string& path) {
        return std::static_pointer_cast<T>(TryLoadUntyped(path, typeid(T)));
    }

    // Loads on a later frame: the callback runs from MainThreadQueue::Drain with the asset or nullptr.
    template <class T>
    static void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> callback) {
        LoadAsyncUntyped(path, typeid(T), [callback = std::move(callback)](std::shared_ptr<void> asset) {
            if (callback) callback(std::static_pointer_cast<T>(std::move(asset)));
        });
    }

    // Decodes bytes as a T with the loader registered for the extension (asset bundles, patches);
    // nullptr with one logged warning when there is none or it fails. Nothing is cached.
    template <class T>
    static std::shared_ptr<T> Decode(const std::string& path, const std::string& extension, const std::string& bytes) {
        return std::static_pointer_cast<T>(DecodeUntyped(typeid(T), path, extension, bytes));
    }

    // The first existing file path + extension, root by root, extension by extension.
    static std::optional<std::filesystem::path> ResolveFile(const std::string& path,
                                                            const std::vector<std::string>& extensions);
    // Extensions registered for a type, in search order (with the leading dot).
    static std::vector<std::string> ExtensionsOf(std::type_index type);
    static bool HasLoader(std::type_index type);

    // Drops every cached asset (objects still held elsewhere live on).
    static void UnloadAll();

    // Type-erased forms of the templates above.
    static void RegisterUntyped(std::type_index type, std::vector<std::string> extensions, UntypedLoader loader,
                                std::size_t headBytes = 0);
    static std::shared_ptr<void> LoadUntyped(const std::string& path, std::type_index type);
    static std::shared_ptr<void> TryLoadUntyped(const std::string& path, std::type_index type);
    static void LoadAsyncUntyped(const std::string& path, std::type_index type,
                                 std::function<void(std::shared_ptr<void>)> callback);
    static std::shared_ptr<void> DecodeUntyped(std::type_index type, const std::string& path,
                                               const std::string& extension, const std::string& bytes);

private:
    static std::shared_ptr<void> Find(const std::string& path, std::type_index type, bool quiet);
};

} // namespace engine
