#pragma once
// The global configuration registered as "QmCfg": fonts and resource folders of the poker game.
#include <map>
#include <string>
#include <string_view>

namespace felt {

class QmGlobalConfig {
public:
    QmGlobalConfig();

    // The value for key, or def when the configuration has none.
    std::string get(std::string_view key, std::string_view def) const;
    bool has(std::string_view key) const;
    void set(std::string key, std::string value);
    void remove(std::string_view key);

    // The one configuration of the run.
    static QmGlobalConfig& shared();

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// The shared configuration's value for key, or def.
std::string getQmConfig(std::string_view key, std::string_view def = {});

}  // namespace felt
