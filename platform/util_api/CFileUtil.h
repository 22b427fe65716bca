#pragma once

#include <string>

namespace qov_public {

// Where the product's files lie: H/data (configuration), H/resource, H/bin/linux-x86_64.
class CFileUtil {
public:
    // The running program's directory, ending in a separator.
    static std::string getCurModuleDir();
    static std::string getProductHome();
    static std::string getPathOfCfgFile(const std::string& file, const std::string& dir = "product");
    static std::string getPathOfResFile(const std::string& file, const std::string& dir = "product",
                                        const std::string& language = "zh");
    // The full path of a program in the product's bin folder or on PATH; empty when none.
    static std::string getPathOfBinFile(const std::string& file, std::string* errorText = nullptr);
    static const char* getProcSuffix();
};

}  // namespace qov_public
