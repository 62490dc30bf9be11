#include "host/src/host_text.h"

#include <cstdlib>
#include <map>

namespace KorvaneHost::HostText {
namespace {

const std::map<std::string_view, std::string_view>& englishTable() {
    static const std::map<std::string_view, std::string_view> table = {
        {"未命名", "Untitled"},
        // The same words as the extension's catalogue.
        {"不能删除磁盘根目录。", "The root folder of a disk cannot be deleted."},
        {"不能删除系统目录。", "A system folder cannot be deleted."},
        {"不能删除个人文件夹，或其中的系统文件夹。",
         "Your home folder, and the system folders in it, cannot be deleted."},
        {"未删除 %s：%s", "Not deleted: %s: %s"},
        {"要永久删除 %s 个项目吗？此操作无法撤销。",
         "Delete %s items permanently? This cannot be undone."},
        {"无法询问是否删除，所以什么也没有删除。",
         "There is no way to ask whether to delete, so nothing was deleted."},
        {"已取消删除。", "Deletion cancelled."},
        {"删除 %s 失败：%s", "Could not delete %s: %s"},
        {"已删除 %s 个项目。", "Deleted %s items."},
        {"另有 %s 项未能删除，详见日志。",
         "%s more items could not be deleted; the log lists them."},
        {"选中的项目超过 1000 个，只处理了前 1000 个。",
         "More than 1000 items were selected; only the first 1000 were acted on."},
        {"无法显示隐藏项目：没有找到文件管理器的相应设置。",
         "Hidden items cannot be shown: no file manager setting for them was found."},
        {"配置中已没有这个应用程序。", "This application is no longer in the configuration."},
        {"无法启动 %s：%s", "Could not start %s: %s"},
        {"配置中已没有这个文件类型。", "This file type is no longer in the configuration."},
        {"无法新建文件：%s", "Could not create the file: %s"},
        {"配置中已没有这个常用目录。", "This folder is no longer in the configuration."},
        {"无法打开 %s", "Could not open %s"},
        {"无法更改 %s 中的隐藏列表：%s", "Could not change the hidden list in %s: %s"},
        {"未隐藏 %s：名称中有换行符，列入隐藏列表会隐藏别的项目。",
         "Did not hide %s: its name holds a line break, and listing it would hide other items."},
        {"配置文件无法读取，已保持原样：%s",
         "The configuration file cannot be read and was left as it is: %s"},
        {"Korvane 已在运行。", "Korvane is already running."},
        {"无法准备共享文件：%s", "Cannot prepare the shared files: %s"},
        {"没有可以操作的文件夹。", "There is no folder to act in."},
        {"这次点击中有无法处理的路径，什么也没有做：%s",
         "The click holds a path the host does not act on, so nothing was done: %s"},
        {"这项操作已在配置中关闭，所以没有执行。",
         "This action is switched off in the configuration, so it was not carried out."},
    };
    return table;
}

std::string_view messageLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

}  // namespace

bool prefersChinese() {
    return messageLocale().substr(0, 2) == "zh";
}

std::string localized(std::string_view key) {
    if (!prefersChinese()) {
        auto found = englishTable().find(key);
        if (found != englishTable().end()) {
            return std::string(found->second);
        }
    }
    return std::string(key);
}

std::string format(std::string_view key, std::initializer_list<std::string_view> values) {
    const std::string pattern = localized(key);
    std::string result;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%s") == 0 && value != values.end()) {
            result += *value++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

}  // namespace KorvaneHost::HostText
