/** A stored draft or the last-draft key could not be read; the stored text stays where it is. */
export const DRAFT_RESTORE_FAILED = "未能恢复本机草稿，保存的内容未被清理。请检查本机存储后再重启应用。";

/** Writing or removing a draft failed; the draft is still in memory. */
export const DRAFT_SAVE_FAILED = "草稿尚未保存到本机，请暂勿关闭或更新应用。当前输入仍保留。";

export type DraftIssue = typeof DRAFT_RESTORE_FAILED | typeof DRAFT_SAVE_FAILED;
