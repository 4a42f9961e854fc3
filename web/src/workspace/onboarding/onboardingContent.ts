import type { HintKind } from "./onboardingRecord";

export interface IntroStep {
  target: string;
  title: string;
  text: string;
  /** Only on the desktop surface. */
  desktopOnly?: boolean;
}

export const INTRO_STEPS: readonly IntroStep[] = [
  { target: "input", title: "从问题开始", text: "直接描述问题、研究目标或需要分析的材料，也可以在当前对话继续追问。" },
  { target: "upload", title: "附上材料", text: "点击添加，或将文件拖入对话。发送前确认附件已上传，上传进度显示在输入框上方。" },
  {
    target: "capabilities",
    title: "按需选择能力",
    text: "常用功能用于选择任务；研究指导与写作辅助提供方法建议；工具处理独立操作。也可以直接提问。",
    desktopOnly: true,
  },
  { target: "send", title: "准备好再发送", text: "点击箭头或按Enter发送，Shift＋Enter换行。教程不会替你发送。" },
  { target: "history", title: "回来继续", text: "从左侧返回历史对话，继续追问并查看已有结果。" },
];

export const HINTS: Record<HintKind, { title: string; text: string }> = {
  progress: { title: "本次任务的进度", text: "这里显示本次任务的阶段；需要时可展开详情或停止。" },
  attachments: { title: "材料跟随提问", text: "本次上传的材料跟随这条提问，便于区分不同轮次。" },
  files: { title: "查看本次文件", text: "点击高亮按钮，查看这条回复交付的文件；右上角“文件”可查看整个会话。" },
  preview: { title: "阅读与下载", text: "这里可阅读支持的文件；图片和PDF可缩放，PDF可翻页，也可下载原文件。" },
};

export function introSteps(surface: string): IntroStep[] {
  return INTRO_STEPS.filter((step) => !step.desktopOnly || surface === "desktop");
}

/** The selector of an introduction target; the history step also finds the collapsed sidebar's button. */
export function targetSelector(target: string): string {
  const selector = `[data-onboarding-target="${target}"]`;
  return target === "history" ? `${selector}, [data-onboarding-target="expand-history"]` : selector;
}
