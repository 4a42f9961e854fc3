import type { PaperSnapshot } from "./paperRuntime";
import type { ChapterContent, PaperProject, PaperSection } from "./paperTypes";
import { canContinuePaper, isPaperWorkActive } from "./progressRules";

export interface PaperEntryAction {
  kind: "loading" | "setup" | "continue" | "none";
  label: string | null;
  disabled: boolean;
  target: "setup" | "continue" | null;
}

export interface PaperStatusSummary {
  tone: "active" | "failed" | "cancelled";
  label: string;
  text: string;
  actionLabel?: string;
  actionDisabled?: boolean;
}

/** What the header's paper button offers. */
export function paperEntryAction(snapshot: PaperSnapshot): PaperEntryAction {
  const { workspace } = snapshot;
  if (!workspace) return { kind: "loading", label: snapshot.loading ? "论文加载中" : "论文状态待同步", disabled: true, target: null };
  if (!workspace.project) return { kind: "setup", label: "生成论文", disabled: false, target: "setup" };
  if (canContinuePaper(workspace) && (!workspace.latest_artifact || workspace.latest_auto_draft_job?.operation_type === "draft_sections")) {
    return {
      kind: "continue",
      label: snapshot.continuing ? "正在继续…" : "继续生成论文",
      disabled: snapshot.loading || snapshot.continuing,
      target: "continue",
    };
  }
  return { kind: "none", label: null, disabled: true, target: null };
}

const DELIVERY_WAITS = new Set(["paused_balance", "paused_usage", "awaiting_balance", "awaiting_usage"]);
const MATERIAL_STAGES = new Set(["preparing_research", "organizing", "verifying_sources"]);

/** The one-line paper status above the composer; null when nothing needs saying. */
export function paperStatusSummary(snapshot: PaperSnapshot): PaperStatusSummary | null {
  const workspace = snapshot.workspace;
  const project = workspace?.project;
  const job = workspace?.latest_auto_draft_job ?? null;
  if (!workspace || !project || DELIVERY_WAITS.has(job?.delivery_status ?? "")) return null;
  const canContinue = canContinuePaper(workspace);
  if (workspace.organization_job_active && job?.status === "cancelled") {
    return { tone: "active", label: "正在结束上次任务", text: "材料整理正在收尾，完成后可继续撰写章节。" };
  }
  if (workspace.chapter_handoff_error) {
    return { tone: "failed", label: "研究已保存，章节写作未开始", text: workspace.chapter_handoff_error.message };
  }
  if (workspace.chapter_handoff_pending) return { tone: "active", label: "研究结果已保存", text: "正在交接章节写作，请稍候。" };
  if (job?.operation_type === "draft_sections") {
    if (job.status === "pending") return { tone: "active", label: "章节任务排队中", text: "等待执行，尚未开始" };
    if (job.status === "cancel_requested") return { tone: "active", label: "正在停止章节任务", text: "等待执行端确认，已有成果会保留" };
    if (job.status === "running" && MATERIAL_STAGES.has(job.stage)) {
      return job.checkpoint?.materials_prepared === true
        ? { tone: "active", label: "整理引用中", text: "正在从研究材料中提取文献" }
        : { tone: "active", label: "整理研究材料中", text: "正在整理已有研究，尚未开始章节写作" };
    }
    const c = job.completed_sections;
    const t = job.total_sections;
    const partial = job.status === "succeeded" && c < t;
    const tone = job.status === "failed" ? "failed" : job.status === "cancelled" ? "cancelled" : "active";
    const label = partial
      ? c === 0
        ? "本轮未写入章节"
        : "部分章节保留空白"
      : job.status === "succeeded"
        ? "章节已保存"
        : job.status === "cancelled"
          ? "章节写作已停止"
          : job.status === "failed"
            ? "章节写作未完成"
            : "章节写作中";
    const text = partial
      ? `本轮已保存 ${c}/${t} 章；请在右侧查看留空章节及所需材料。`
      : job.status === "succeeded"
        ? "可查看或继续完善章节，确认后生成论文。"
        : `已保存 ${c}/${t} 章`;
    return { tone, label, text, ...(canContinue ? { actionLabel: "继续章节写作" } : {}) };
  }
  if (project.current_phase === "awaiting_outline") {
    return { tone: "active", label: "等待确认提纲", text: "点击右上角“查看提纲”，确认后开始正文写作。" };
  }
  if (snapshot.continuing) {
    return {
      tone: "active",
      label: "正在继续处理",
      text: workspace.latest_artifact ? "正文已保存，正在恢复文献处理" : "保留已完成章节，继续生成未完成章节",
    };
  }
  const issueAction = snapshot.issue?.action;
  if (issueAction === "select" || issueAction === "refresh" || issueAction === "context") {
    return { tone: "active", label: "论文进度待同步", text: "当前显示上次进度，正在等待同步" };
  }
  if (snapshot.loading && !snapshot.progress) return { tone: "active", label: "论文已创建", text: "正在同步论文生成进度" };
  if (job?.status === "pending") return { tone: "active", label: "论文排队中", text: "等待执行，尚未开始；可稍后回来查看" };
  const active = snapshot.progress?.stages.find((stage) => stage.status === "active");
  if (active) {
    const label = paperStepLabels[active.id] ?? active.label;
    return { tone: "active", label: "论文生成中", text: active.text.trim() !== "" ? `${label} · ${active.text}` : label };
  }
  if (canContinue) {
    return workspace.latest_artifact
      ? { tone: "failed", label: "正文已保存，文献处理未完成", text: "可以继续阅读，也可以在对话中让我继续处理文献。" }
      : {
          tone: "failed",
          label: "论文生成未完成",
          text: "可保留已完成章节，继续生成未完成章节。",
          actionLabel: "继续生成论文",
          actionDisabled: snapshot.loading,
        };
  }
  if (!workspace.latest_artifact && job?.operation_type === "initial_generation") {
    if (job.status === "failed") return { tone: "failed", label: "论文生成未完成", text: "论文生成未完成，请同步论文状态。" };
    if (job.status === "cancelled") return { tone: "cancelled", label: "论文生成已停止", text: "本次论文生成已停止。" };
  }
  return null;
}

/** Labels of the active step, by step id. */
export const paperStepLabels: Readonly<Record<string, string>> = Object.freeze({
  outline: "提纲中 1/5",
  materials: "整理材料 2/5",
  sources: "整理已有引用",
  drafting: "写作中 3/5",
  proofreading: "校对中 4/5",
  export: "导出中 5/5",
});

export interface ChapterPlan {
  running: boolean;
  status: string;
  contents: ChapterContent[];
  sections: PaperSection[];
  role(section: PaperSection): string | null;
  canWrite(section: PaperSection): boolean;
  canResearch(section: PaperSection): boolean;
  needsUserMaterial(section: PaperSection): boolean;
  unwritten: PaperSection[];
  hasResearch: boolean;
  writable: PaperSection[];
  researchable: PaperSection[];
  savedWritable: ChapterContent[];
  isWriting(key: string): boolean;
  saved(key: string): ChapterContent | undefined;
}

const NOT_WRITABLE_ROLES = new Set(["personal", "template_text", "system"]);

export function buildChapterPlan(project: PaperProject, snapshot: PaperSnapshot, researchRunning: boolean): ChapterPlan {
  const workspace = snapshot.workspace;
  const running = researchRunning || isPaperWorkActive(workspace);
  const summary = paperStatusSummary(snapshot);
  const status = researchRunning ? "研究或请求处理中" : summary?.tone === "active" ? summary.label : "任务处理中";
  const contents = workspace?.chapter_contents ?? [];
  const sections = [...project.sections].sort((a, b) => a.order_index - b.order_index);
  const role = (section: PaperSection) => section.constraints?.section_role ?? null;
  const canWrite = (section: PaperSection) => !NOT_WRITABLE_ROLES.has(role(section) ?? "") && section.section_key !== "references";
  const canResearch = (section: PaperSection) => !role(section) || role(section) === "research";
  const userMaterialGiven = project.research_packages.some(
    (item) => item.narrative?.classification === "user_provided_unverified" || (item.attachments?.length ?? 0) > 0,
  );
  const needsUserMaterial = (section: PaperSection) => section.constraints?.requires_user_material === true && !userMaterialGiven;
  const saved = (key: string) => contents.find((content) => content.section_key === key);
  const unwritten = sections.filter((section) => canWrite(section) && !saved(section.section_key));
  const job = workspace?.latest_auto_draft_job;
  const writingKey =
    !researchRunning && job?.status === "running" && (job.stage === "drafting_body" || job.stage === "drafting_summary")
      ? (job.current_section_key ?? null)
      : null;
  return {
    running,
    status,
    contents,
    sections,
    role,
    canWrite,
    canResearch,
    needsUserMaterial,
    unwritten,
    hasResearch: project.research_package_count > 0,
    writable: unwritten.filter((section) => !needsUserMaterial(section)),
    researchable: unwritten.filter(canResearch),
    savedWritable: contents.filter((content) => sections.some((section) => section.section_key === content.section_key && canWrite(section))),
    isWriting: (key) => writingKey !== null && writingKey === key,
    saved,
  };
}

/** Hands the shown conversation to the paper store. */
export function selectPaperConversation(
  runtime: { selectConversation(id: number | null, source: string | null): Promise<void> },
  conversation: { id: number; source?: string | null } | null | undefined,
): Promise<void> {
  return conversation ? runtime.selectConversation(conversation.id, conversation.source ?? null) : runtime.selectConversation(null, null);
}
