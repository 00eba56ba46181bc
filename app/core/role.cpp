/*
 * Maps roles to the names of the main form's controls, and picture context-menu roles to their
 * menu labels. Roles with no control or no menu entry give an empty view.
 */
#include "core/role.h"

namespace pixmond::app {

std::string_view FormName(Role role) {
    switch (role) {
        case Role::Picture: return "图片框1";
        case Role::Counter: return "标签1";
        case Role::Loading: return "标签2";
        case Role::EditBox: return "编辑框1";
        case Role::Generate: return "按钮3";
        case Role::ClipboardText: return "按钮1";
        case Role::RandomColour: return "按钮2";
        case Role::BatchPage: return "按钮4";
        case Role::BusinessCard: return "按钮5";
        case Role::ReadCode: return "按钮6";
        // These roles are menu or context-menu actions, not controls on the form, so they have no
        // control name.
        case Role::ProgramMenu:
        case Role::OtherVersions:
        case Role::About:
        case Role::CopyPicture:
        case Role::SavePictureAs:
        case Role::ReadScreen:
        case Role::Settings: return {};
    }
    // This is reached only for a value outside the listed enumerators.
    return {};
}

std::string_view PictureMenuLabel(Role item) {
    // A linear scan where the first entry with a matching role wins.
    for (const MenuItem& entry : kPictureMenuItems)
        if (entry.role == item) return entry.label;
    return {};
}

}  // namespace pixmond::app
