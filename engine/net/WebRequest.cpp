// WebRequest over one libcurl multi handle. Nothing here runs on a thread of its own: libcurl does its
// work inside PollAll (or WaitDone), on the main thread, and every field below is touched only there.
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

namespace engine {

using Clock = std::chrono::steady_clock;

struct WebRequest::State {
    std::weak_ptr<WebRequest> self;
    std::shared_ptr<WebRequest> keepAlive; // set while libcurl works on it, so a dropped request still ends
    std::string url;
    std::string body; // the encoded form of a POST; libcurl reads it from here
    bool post = false;
    bool done = false;
    bool aborted = false;
    bool notified = false; // the completion event has run, or been queued to run
    std::string error;
    long responseCode = 0;
    std::string bytes;
    float progress = 0.0f;
    Completed completed;
    CURL* easy = nullptr;
    char curlError[CURL_ERROR_SIZE] = {};
    Clock::time_point lastActivity;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
};

namespace {

// libcurl and the twenty-odd libraries under it are opened at the first request, not at start-up:
// most sessions' first frames need no network, and resolving those libraries' symbols is a
// noticeable share of starting. Nothing here calls libcurl other than through this table.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_free) free = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
};

template <class F>
bool Bind(void* library, F& function, const char* name, std::string& missing) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (function == nullptr && missing.empty()) missing = name;
    return function != nullptr;
}

struct LoadedCurl {
    CurlLibrary curl;
    bool ok = false;
    std::string error; // why it is not there, logged by the first caller on the main thread
};

LoadedCurl LoadCurl() {
    LoadedCurl out;
    CurlLibrary& curl = out.curl;
    void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        out.error =
            std::string("WebRequest: cannot load libcurl (") + (why ? why : "unknown error") + "); every request fails";
        return out;
    }
    std::string missing;
    bool ok = Bind(library, curl.global_init, "curl_global_init", missing);
    ok = Bind(library, curl.easy_init, "curl_easy_init", missing) && ok;
    ok = Bind(library, curl.easy_setopt, "curl_easy_setopt", missing) && ok;
    ok = Bind(library, curl.easy_getinfo, "curl_easy_getinfo", missing) && ok;
    ok = Bind(library, curl.easy_cleanup, "curl_easy_cleanup", missing) && ok;
    ok = Bind(library, curl.easy_strerror, "curl_easy_strerror", missing) && ok;
    ok = Bind(library, curl.free, "curl_free", missing) && ok;
    ok = Bind(library, curl.multi_init, "curl_multi_init", missing) && ok;
    ok = Bind(library, curl.multi_add_handle, "curl_multi_add_handle", missing) && ok;
    ok = Bind(library, curl.multi_remove_handle, "curl_multi_remove_handle", missing) && ok;
    ok = Bind(library, curl.multi_perform, "curl_multi_perform", missing) && ok;
    ok = Bind(library, curl.multi_info_read, "curl_multi_info_read", missing) && ok;
    ok = Bind(library, curl.multi_poll, "curl_multi_poll", missing) && ok;
    ok = Bind(library, curl.multi_cleanup, "curl_multi_cleanup", missing) && ok;
    ok = Bind(library, curl.url, "curl_url", missing) && ok;
    ok = Bind(library, curl.url_set, "curl_url_set", missing) && ok;
    ok = Bind(library, curl.url_get, "curl_url_get", missing) && ok;
    ok = Bind(library, curl.url_cleanup, "curl_url_cleanup", missing) && ok;
    if (!ok) {
        // The library stays loaded: unloading what may have started is not worth the risk.
        out.error = "WebRequest: the loaded libcurl lacks " + missing + "; every request fails";
        return out;
    }
    out.ok = true;
    return out;
}

// Loaded once, by whichever thread asks first; a second asker waits for the first.
const LoadedCurl& Loaded() {
    static const LoadedCurl loaded = LoadCurl();
    return loaded;
}

// The loaded library, or nullptr (logged once) when it cannot be loaded. Main thread.
const CurlLibrary* Curl() {
    const LoadedCurl& loaded = Loaded();
    static bool logged = false;
    if (!loaded.ok && !logged) {
        logged = true;
        Log::Error(loaded.error);
    }
    return loaded.ok ? &loaded.curl : nullptr;
}

// The thread that loads the library ahead of the first request; joined at exit.
struct Preloader {
    std::thread thread;
    ~Preloader() {
        if (thread.joinable()) thread.join();
    }
};

struct Registry {
    WebSettings settings;
    CURLM* multi = nullptr;
    std::vector<WebRequest::State*> open;            // requests libcurl is working on
    std::vector<std::shared_ptr<WebRequest>> notify; // finished requests whose event runs at the next poll

    ~Registry();

    CURLM* Multi() {
        if (!multi) {
            const CurlLibrary* curl = Curl();
            if (curl == nullptr) return nullptr;
            curl->global_init(CURL_GLOBAL_DEFAULT);
            multi = curl->multi_init();
        }
        return multi;
    }
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

Registry::~Registry() {
    // At exit: the easy handles go before the multi handle, and the requests with them.
    std::vector<WebRequest::State*> left;
    left.swap(open);
    std::vector<std::shared_ptr<WebRequest>> owners;
    for (WebRequest::State* state : left) {
        Curl()->multi_remove_handle(multi, state->easy);
        Curl()->easy_cleanup(state->easy);
        state->easy = nullptr;
        owners.push_back(std::move(state->keepAlive));
    }
    notify.clear();
    owners.clear();
    if (multi) Curl()->multi_cleanup(multi);
}

// ASCII only, whatever the C locale says.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// One part of a parsed address, empty when it has none.
std::string UrlPart(CURLU* parsed, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    std::string out;
    if (Curl()->url_get(parsed, part, &value, flags) == CURLUE_OK && value) out = value;
    Curl()->free(value);
    return out;
}

struct Address {
    std::string scheme; // lower case; empty when the address does not parse
    std::string host;
    std::string path; // decoded
    std::string url;  // the whole address as parsed: what libcurl is handed, so it fetches what was checked
};

Address ParseAddress(const std::string& url) {
    Address out;
    CURLU* parsed = Curl()->url();
    if (!parsed) return out;
    // Only an address with a scheme counts: a bare host name must not be taken for https.
    if (Curl()->url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        out.scheme = Lower(UrlPart(parsed, CURLUPART_SCHEME));
        out.host = Lower(UrlPart(parsed, CURLUPART_HOST));
        out.path = UrlPart(parsed, CURLUPART_PATH, CURLU_URLDECODE);
        out.url = UrlPart(parsed, CURLUPART_URL);
    }
    Curl()->url_cleanup(parsed);
    return out;
}

// Why the address may not be fetched; empty when it may.
std::string RefusalOf(const Address& address, const WebSettings& settings) {
    if (address.scheme.empty()) return "Refused: not a valid address";
    if (address.scheme == "https") return "";
    if (address.scheme == "http") {
        if (address.host != "127.0.0.1") return "Refused: plain http is allowed only to 127.0.0.1";
        if (!settings.allowLocalHttp) return "Refused: plain http to 127.0.0.1 is not allowed by the settings";
        return "";
    }
    return "Refused: unsupported address scheme \"" + address.scheme + "\"";
}

// The whole local file as bytes, or an error text.
std::string ReadLocalFile(const Address& address, std::string& bytes) {
    if (!address.host.empty() && address.host != "localhost") return "Refused: file address names another host";
    const std::filesystem::path path = address.path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "File not found: " + address.path;
    if (!std::filesystem::is_regular_file(path, ec)) return "Not a file: " + address.path;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        bytes.clear();
        return "Cannot read file: " + address.path;
    }
    return "";
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequest::State*>(user);
    state->bytes.append(data, size * count);
    state->lastActivity = Clock::now();
    return size * count;
}

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
    auto* state = static_cast<WebRequest::State*>(user);
    if (downNow != state->lastDown || upNow != state->lastUp) {
        state->lastDown = downNow;
        state->lastUp = upNow;
        state->lastActivity = Clock::now();
    }
    float progress = 0.0f;
    if (state->post && downNow == 0 && (upTotal <= 0 || upNow < upTotal)) {
        progress = upTotal > 0 ? static_cast<float>(upNow) / static_cast<float>(upTotal) : 0.0f;
    } else if (downTotal > 0) {
        progress = static_cast<float>(downNow) / static_cast<float>(downTotal);
    }
    // The last step to 1 belongs to the request being done.
    state->progress = std::clamp(progress, 0.0f, 0.999f);
    return 0;
}

void ReleaseEasy(WebRequest::State& state) {
    if (!state.easy) return;
    Curl()->multi_remove_handle(Reg().multi, state.easy);
    Curl()->easy_cleanup(state.easy);
    state.easy = nullptr;
}

// Takes the request off libcurl and out of the open list; its completion event runs at the next poll.
void Finish(WebRequest::State& state, std::string error) {
    ReleaseEasy(state);
    state.done = true;
    state.progress = 1.0f;
    state.error = std::move(error);
    auto& open = Reg().open;
    open.erase(std::remove(open.begin(), open.end(), &state), open.end());
    // Last use of `state`: letting go of keepAlive may end the request.
    std::shared_ptr<WebRequest> self = std::move(state.keepAlive);
    if (!self) self = state.self.lock();
    if (self && state.completed && !state.notified && !state.aborted) {
        state.notified = true;
        Reg().notify.push_back(std::move(self));
    }
}

std::string TransportError(CURLcode code, const WebRequest::State& state) {
    if (state.curlError[0] != '\0') return state.curlError;
    return Curl()->easy_strerror(code);
}

// Sets up the easy handle of an http(s) request; false when libcurl refuses an option.
bool Configure(WebRequest::State& state, const WebSettings& settings, const Address& address) {
    CURL* easy = state.easy;
    const char* protocols = address.scheme == "http" ? "https,http" : "https";
    bool ok = true;
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(Curl()->easy_setopt(easy, CURLOPT_URL, address.url.c_str()));
    set(Curl()->easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&state)));
    set(Curl()->easy_setopt(easy, CURLOPT_ERRORBUFFER, state.curlError));
    set(Curl()->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(Curl()->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols));
    set(Curl()->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(Curl()->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L));
    set(Curl()->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    set(Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(Curl()->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!settings.caBundle.empty()) {
        // Exactly the given authorities: the system's folder of certificates is not searched as well.
        set(Curl()->easy_setopt(easy, CURLOPT_CAINFO, settings.caBundle.c_str()));
        set(Curl()->easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr)));
    }
    // The local machine is never reached through a proxy.
    set(Curl()->easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost"));
    if (settings.connectTimeout > 0) {
        const long ms = std::max(1L, std::lround(settings.connectTimeout * 1000.0));
        set(Curl()->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms));
    }
    set(Curl()->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody));
    set(Curl()->easy_setopt(easy, CURLOPT_WRITEDATA, &state));
    set(Curl()->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress));
    set(Curl()->easy_setopt(easy, CURLOPT_XFERINFODATA, &state));
    set(Curl()->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L));
    if (state.post) {
        set(Curl()->easy_setopt(easy, CURLOPT_POSTFIELDS, state.body.c_str()));
        set(Curl()->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.body.size())));
    }
    return ok;
}

std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request, WebRequest::State& state) {
    Registry& reg = Reg();
    if (Curl() == nullptr) {
        state.done = true;
        state.progress = 1.0f;
        state.error = "Cannot start the request: libcurl is not available";
        return request;
    }
    const Address address = ParseAddress(state.url);
    if (address.scheme == "file") {
        state.done = true;
        state.progress = 1.0f;
        state.error = ReadLocalFile(address, state.bytes);
        return request;
    }
    std::string refusal = RefusalOf(address, reg.settings);
    if (!refusal.empty()) {
        state.done = true;
        state.progress = 1.0f;
        state.error = std::move(refusal);
        return request;
    }
    CURLM* multi = reg.Multi();
    state.easy = multi ? Curl()->easy_init() : nullptr;
    if (!state.easy || !Configure(state, reg.settings, address) ||
        Curl()->multi_add_handle(multi, state.easy) != CURLM_OK) {
        if (state.easy) Curl()->easy_cleanup(state.easy);
        state.easy = nullptr;
        state.done = true;
        state.progress = 1.0f;
        state.error = "Cannot start the request";
        return request;
    }
    state.lastActivity = Clock::now();
    state.keepAlive = request;
    reg.open.push_back(&state);
    return request;
}

// Lets libcurl move every open request on, and finishes those that ended or went quiet too long.
void Drive() {
    Registry& reg = Reg();
    if (reg.open.empty()) return;
    int running = 0;
    Curl()->multi_perform(reg.multi, &running);
    int left = 0;
    while (CURLMsg* msg = Curl()->multi_info_read(reg.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* owner = nullptr;
        Curl()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* state = reinterpret_cast<WebRequest::State*>(owner);
        if (!state) continue;
        const CURLcode code = msg->data.result;
        Curl()->easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &state->responseCode);
        std::string error;
        if (code != CURLE_OK) {
            error = TransportError(code, *state);
        } else if (state->responseCode >= 400) {
            error = "HTTP " + std::to_string(state->responseCode);
        }
        Finish(*state, std::move(error));
    }
    const double limit = reg.settings.responseTimeout;
    if (limit <= 0) return;
    const auto now = Clock::now();
    const auto quiet = std::chrono::duration<double>(limit);
    std::vector<WebRequest::State*> stalled;
    for (WebRequest::State* state : reg.open) {
        if (now - state->lastActivity > quiet) stalled.push_back(state);
    }
    const long ms = std::lround(limit * 1000.0);
    for (WebRequest::State* state : stalled)
        Finish(*state, "Timed out: nothing received for " + std::to_string(ms) + " ms");
}

} // namespace

void WWWForm::AddField(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }

std::string PercentEncode(std::string_view text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

std::string WWWForm::Encoded() const {
    std::string out;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0) out += '&';
        out += PercentEncode(fields_[i].first);
        out += '=';
        out += PercentEncode(fields_[i].second);
    }
    return out;
}

WebRequest::WebRequest() : state_(std::make_unique<State>()) {}

// An open request is owned by its own keepAlive, so by the time this runs libcurl is done with it.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->state_->self = request;
    request->state_->url = url;
    return Start(request, *request->state_);
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WWWForm& form) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->state_->self = request;
    request->state_->url = url;
    request->state_->post = true;
    request->state_->body = form.Encoded();
    return Start(request, *request->state_);
}

const std::string& WebRequest::url() const { return state_->url; }
bool WebRequest::isDone() const { return state_->done; }
const std::string& WebRequest::error() const { return state_->error; }
long WebRequest::responseCode() const { return state_->responseCode; }
const std::string& WebRequest::bytes() const { return state_->bytes; }
float WebRequest::progress() const { return state_->progress; }

std::string WebRequest::text() const {
    const std::string& b = state_->bytes;
    if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0) return b.substr(3);
    return b;
}

void WebRequest::Abort() {
    State& s = *state_;
    s.aborted = true;
    if (s.done) return;
    Finish(s, "Aborted");
}

bool WebRequest::WaitDone(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
    while (!state_->done && Clock::now() < deadline) {
        Drive();
        if (state_->done) break;
        if (Reg().multi != nullptr) {
            Curl()->multi_poll(Reg().multi, nullptr, 0, 10, nullptr);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // not started: nothing to wait on
        }
    }
    return state_->done;
}

void WebRequest::OnCompleted(Completed callback) {
    State& s = *state_;
    s.completed = std::move(callback);
    if (s.done && s.completed && !s.notified && !s.aborted) {
        s.notified = true;
        if (auto self = s.self.lock()) Reg().notify.push_back(self);
    }
}

void WebRequest::PollAll() {
    Registry& reg = Reg();
    Drive();
    std::vector<std::shared_ptr<WebRequest>> batch;
    batch.swap(reg.notify);
    for (auto& request : batch) {
        State& s = *request->state_;
        if (s.aborted || !s.completed) continue;
        // Moved out first, so a callback holding its own request does not keep it alive for ever.
        Completed callback = std::move(s.completed);
        s.completed = nullptr;
        try {
            callback(*request);
        } catch (const std::exception& e) {
            Log::Exception(std::string("WebRequest completion: ") + e.what());
        }
    }
}

void WebRequest::LoadLibraryInBackground() {
    static Preloader preloader;
    if (preloader.thread.joinable()) return;
    try {
        preloader.thread = std::thread([] { Loaded(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first request loads it instead.
    }
}

int WebRequest::OpenCount() { return static_cast<int>(Reg().open.size()); }

WebSettings& WebRequest::Settings() { return Reg().settings; }

namespace {
bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        if (!it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK)) continue;
        const bool running = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
        const int family = it->ifa_addr->sa_family;
        up = running && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}
} // namespace

bool InternetReachable() {
    const int setting = WebRequest::Settings().reachability;
    if (setting == 0) return false;
    if (setting > 0) return true;
    // Asked every frame by the back-end client: the interfaces are read at most once a second.
    static std::chrono::steady_clock::time_point checked{};
    static bool up = false;
    const auto now = std::chrono::steady_clock::now();
    if (checked == std::chrono::steady_clock::time_point{} || now - checked >= std::chrono::seconds(1)) {
        up = AnyInterfaceUp();
        checked = now;
    }
    return up;
}

} // namespace engine
