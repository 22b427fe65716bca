#pragma once

#include <string>

namespace qov_public {

// Style-dependent files live under H/resource/style/<style>/.
class CFileStyle {
public:
    // The configured style ("style/name" in the configuration), else defaultStyle.
    static std::string getCurStyle(const std::string& defaultStyle = "light");
    static std::string getPathOfStyleFile(const std::string& file, const std::string& dir = "product",
                                          const std::string& style = "light");
};

}  // namespace qov_public
