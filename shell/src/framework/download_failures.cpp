/*
 * Maps each download failure to its user-facing Chinese sentence; write_failed, and any value
 * outside the enum, fall through to the generic retry text after the switch.
 */
#include "framework/download_failures.h"

namespace tessary::framework {

std::string download_failure_text(DownloadFailure failure) {
  switch (failure) {
    case DownloadFailure::folder_is_file: return "下载文件夹的位置上是一个文件，请移走它或在系统设置中换一个下载文件夹";
    case DownloadFailure::folder_name_unreadable: return "下载文件夹的名称无法识别，请在系统设置中换一个下载文件夹";
    case DownloadFailure::no_space: return "磁盘空间不足，请清理空间后重试";
    case DownloadFailure::no_permission: return "没有写入下载文件夹的权限，请检查下载文件夹的权限";
    case DownloadFailure::write_failed: break;
  }
  return "文件未能写入下载文件夹，请重试";
}

}  // namespace tessary::framework
