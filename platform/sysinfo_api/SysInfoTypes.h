#pragma once

#include <map>
#include <string>

// The node the program runs on, as the platform describes it.
struct SNodeInfo {
    std::string nodeName;
    int nodeType = 0;
    int domainId = 0;
    std::string domainName;
    int nodeId = 0;
    int locationId = 0;
    int isEnabled = 0;
    std::string netAddr[4];
    std::string reserved[4];
};

// The application that serves a subsystem.
struct SAppInfo {
    int appId = 0;
    std::string appName;
    std::string appDesc;
    std::map<int, std::string> subSystems;
    int reserved = 0;
};
