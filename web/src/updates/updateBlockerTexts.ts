// Every text a screen may hold the update installation with. Screens import these rather than spelling
// them, so the panel's list of unfinished work stays consistent.
export const UPDATE_BLOCKER_TEXTS = Object.freeze({
  clarificationAnswerUnsent: "需求确认中有尚未提交的回答或选项",
  draftNotStored: "草稿未能保存，请先处理本机存储问题",
  paperRequestSubmitting: "论文请求正在提交，请等待服务器确认",
  conversationRequestSubmitting: "对话请求正在提交，请等待服务器确认",
  conversationFileSaving: "正在选择文件保存位置或下载文件",
  uploadsRunning: "文件正在上传",
  conversationNameEditing: "会话名称正在编辑，请先保存或取消",
  conversationNameSaving: "会话名称正在保存",
  paperSetupUnsubmitted: "论文设置尚未提交，请完成或关闭论文设置",
  paperOperationSubmitting: "论文操作正在提交，请等待服务器确认",
  chapterRangeUnconfirmed: "章节范围尚未提交，请确认或取消本次请求",
  paperExportSaving: "正在导出论文并保存文件",
  schoolChangeUnsaved: "学校修改尚未保存",
  supportMessageUnsent: "支持页面的留言或联系方式尚未提交",
  withdrawalNoteUnsent: "提现备注尚未提交",
  wechatDialogOpen: "请先完成或关闭微信操作窗口",
  accountActionSubmitting: "账户操作正在提交，请等待结果",
} as const);

export type UpdateBlockerText = (typeof UPDATE_BLOCKER_TEXTS)[keyof typeof UPDATE_BLOCKER_TEXTS];

/** Thrown by `beginLocalOperation` once the installer is starting. */
export const INSTALLING_REFUSAL_TEXT = "正在启动更新安装，请稍候。";
