#include "tshld/razsecrets.h"

#include "crypt/crypto.h"
#include "crypt/protect.h"
#include "win32/files.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace razsecrets_detail {

std::mutex g_mutex;
std::shared_ptr<const RAZSecrets> g_current = std::make_shared<const RAZSecrets>();

// The file holds the settings text protected for the user (never in clear);
// the entropy binds a blob to this use.
constexpr std::string_view kProtectEntropy = "tshld shared values";
constexpr std::string_view kProtectMagic = "SVPROT01";

std::string RandomText(size_t length, const char* alphabet) {
    std::string alpha(alphabet);
    std::string out;
    std::vector<unsigned char> bytes(length);
    crypto::RandomBytes(bytes.data(), bytes.size());
    for (unsigned char b : bytes)
        out += alpha[b % alpha.size()];
    return out;
}

} // namespace razsecrets_detail

bool RAZSecrets::HasPassPhrases() const {
    if (passPhrases.size() != 32)
        return false;
    for (const auto& p : passPhrases)
        if (p.empty())
            return false;
    return true;
}

std::string RAZSecretsFilePath() { return win32::HomeFolder() + "/tshld/TSSecrets.ini"; }

namespace razsecrets_detail {

bool SaveProtected(const std::string& path, const std::string& text, std::string* error) {
    std::string blob;
    if (!crypto::ProtectData(text, blob, error, kProtectEntropy))
        return false;
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::filesystem::create_directories(p.parent_path(), ec);
        ::chmod(p.parent_path().c_str(), 0700);
    }
    if (!win32::AtomicSave(path, blob, error))
        return false;
    ::chmod(path.c_str(), 0600);
    return true;
}

} // namespace razsecrets_detail

bool RAZLoadSecretsFile(const std::string& path, RAZSecrets& out, std::string* error) {
    std::string stored;
    if (!win32::ReadWholeFile(path, stored, error))
        return false;
    std::string text;
    if (stored.compare(0, razsecrets_detail::kProtectMagic.size(), razsecrets_detail::kProtectMagic) == 0) {
        if (!crypto::UnprotectData(stored, text, error, razsecrets_detail::kProtectEntropy))
            return false;
    } else {
        // A file written in clear before the values were protected: read,
        // then written back protected.
        text = std::move(stored);
        razsecrets_detail::SaveProtected(path, text, nullptr);
    }
    RAZSecrets s;
    s.passPhrases.assign(32, std::string());
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        if (name == "KeySuffix") {
            s.keySuffix = value;
        } else if (name == "TokenSalt") {
            s.tokenSalt = value;
        } else if (name.rfind("PassPhrase", 0) == 0 && name.size() > 10 && name.size() <= 12) {
            int index = 0;
            bool ok = true;
            for (size_t i = 10; i < name.size(); ++i) {
                if (name[i] < '0' || name[i] > '9') {
                    ok = false;
                    break;
                }
                index = index * 10 + (name[i] - '0');
            }
            if (ok && index >= 0 && index < 32)
                s.passPhrases[static_cast<size_t>(index)] = value;
        }
    }
    out = std::move(s);
    return true;
}

bool RAZSaveSecretsFile(const std::string& path, const RAZSecrets& secrets, std::string* error) {
    std::ostringstream o;
    o << "# Values shared with the broker's server. Keep this file private.\n";
    o << "KeySuffix=" << secrets.keySuffix << "\n";
    o << "TokenSalt=" << secrets.tokenSalt << "\n";
    for (size_t i = 0; i < secrets.passPhrases.size() && i < 32; ++i)
        o << "PassPhrase" << i << "=" << secrets.passPhrases[i] << "\n";
    const std::string text = o.str();
    return razsecrets_detail::SaveProtected(path, text, error);
}

RAZSecrets RAZGenerateSecrets() {
    using razsecrets_detail::RandomText;
    RAZSecrets s;
    const char* hex = "0123456789ABCDEF";
    s.keySuffix = RandomText(8, hex) + "-" + RandomText(4, hex) + "-" + RandomText(4, hex) + "-" +
                  RandomText(4, hex) + "-" + RandomText(12, hex);
    s.tokenSalt = RandomText(14, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    static const char* words[] = {"amber", "river", "quiet", "market", "harbour", "lantern", "north",
                                  "silver", "orchard", "signal", "meadow", "copper", "window",
                                  "garden", "thunder", "pepper"};
    for (int i = 0; i < 32; ++i) {
        std::string phrase;
        std::vector<unsigned char> picks(8);
        crypto::RandomBytes(picks.data(), picks.size());
        for (size_t w = 0; w < picks.size(); ++w) {
            if (w)
                phrase += ' ';
            phrase += words[picks[w] % 16];
        }
        phrase[0] = static_cast<char>(phrase[0] - 'a' + 'A');
        phrase += '.';
        s.passPhrases.push_back(phrase);
    }
    return s;
}

std::shared_ptr<const RAZSecrets> RAZCurrentSecrets() {
    std::lock_guard<std::mutex> lock(razsecrets_detail::g_mutex);
    return razsecrets_detail::g_current;
}

void RAZSetCurrentSecrets(std::shared_ptr<const RAZSecrets> secrets) {
    std::lock_guard<std::mutex> lock(razsecrets_detail::g_mutex);
    razsecrets_detail::g_current = secrets ? std::move(secrets) : std::make_shared<const RAZSecrets>();
}
