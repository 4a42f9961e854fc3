import type { Json } from "../state/types.js";
import type { TaskKind } from "./records.js";

/** One event the run will emit; `pace` scales the run's event delay before it. */
export interface PlannedEvent {
  type: string;
  payload: Json;
  pace: number;
}

export interface PlanInput {
  kind: TaskKind;
  outcome: "completed" | "failed";
  transport: "stream" | "background";
  userMessageId: number;
  assistantMessageId: number;
  content: string;
  attachmentNames: string[];
  skillNames: string[];
  /** Replaces the answer with this many generated deltas (long streams for benchmarks). */
  deltaCount: number | null;
  answer: string | null;
  terminalReason: string | null;
  errorMessage: string | null;
}

const RESEARCH_WORDS = /研究|分析|统计|数据|文献|research|analy[sz]|stud(y|ies)|trial|cohort/i;

export function chooseKind(content: string, skillCodes: string[]): TaskKind {
  return skillCodes.length > 0 || RESEARCH_WORDS.test(content) ? "research" : "assistant";
}

function topicOf(content: string): string {
  const flat = content.replace(/\s+/g, " ").trim();
  const chars = Array.from(flat);
  if (chars.length === 0) return "上传的资料";
  return chars.length > 40 ? `${chars.slice(0, 40).join("")}…` : flat;
}

/** Splits text into deltas of a few code points each, never inside a code point. */
export function splitDeltas(text: string): string[] {
  const chars = Array.from(text);
  const out: string[] = [];
  const sizes = [7, 11, 5, 13, 9];
  for (let i = 0, n = 0; i < chars.length; n++) {
    const size = sizes[n % sizes.length]!;
    out.push(chars.slice(i, i + size).join(""));
    i += size;
  }
  return out;
}

type StepStatus = "pending" | "active" | "completed" | "incomplete" | "skipped";

function plan(revision: number, summary: string, steps: [string, StepStatus, string, string[]][]): Json {
  return {
    revision,
    summary,
    steps: steps.map(([title, status, result, ids], i) => ({
      step_id: `P${i + 1}`,
      title,
      status,
      result_summary: result,
      tool_call_ids: ids,
    })),
  };
}

export function answerText(input: PlanInput): string {
  if (input.answer !== null) return input.answer;
  const topic = topicOf(input.content);
  if (input.kind === "image_generation") {
    return `已按“${topic}”生成示意图的模拟结果。\n\nThe local stand-in service draws no image; this run only walks an image task through its states.`;
  }
  if (input.kind === "assistant") {
    return (
      `你好！关于“${topic}”，这里是本地服务的模拟回复。\n\n` +
      `This is a simulated reply from the local stand-in service; it streams in small pieces ` +
      `so the page can show text as it arrives.\n\n如需深入分析，可以上传数据或选择研究技能。`
    );
  }
  const files = input.attachmentNames.length > 0 ? input.attachmentNames.join("、") : "会话历史";
  return (
    `## 结论摘要\n\n针对“${topic}”，初步分析如下（simulated result, for development only）。\n\n` +
    `1. **数据来源**：${files}。\n` +
    `2. **方法**：descriptive statistics，组间比较采用 Welch's t-test，报告 95% CI。\n` +
    `3. **结果**：两组差异的效应量约为 0.42（95% CI 0.18–0.66），p = 0.003。\n\n` +
    `> 提示：以上为本地服务生成的示例结果，成果请结合原始资料复核。`
  );
}

export function planRun(input: PlanInput): PlannedEvent[] {
  const a = input.assistantMessageId;
  const events: PlannedEvent[] = [
    {
      type: "run.started",
      payload: {
        transport: input.transport,
        status: "running",
        user_message_id: input.userMessageId,
        assistant_message_id: a,
      },
      pace: 1,
    },
  ];
  const push = (type: string, payload: Json, pace = 1) => events.push({ type, payload, pace });
  const status = (stage: string, message: string) => push("status.updated", { status: "running", stage, message });
  const tool = (id: string, name: string, label: string) => {
    push("tool.started", { tool_call_id: id, tool_name: name, label });
    push("tool.completed", { tool_call_id: id, tool_name: name, label }, 3);
  };
  const deltas = () => {
    if (input.deltaCount !== null) {
      for (let i = 0; i < input.deltaCount; i++) {
        push("content.delta", { assistant_message_id: a, delta: `第${i + 1}段 delta ${i + 1}；` }, 0.3);
      }
      return;
    }
    for (const delta of splitDeltas(answerText(input))) push("content.delta", { assistant_message_id: a, delta }, 0.3);
  };

  if (input.kind === "image_generation") {
    status("generating", "正在生成图片");
    push("progress.appended", { assistant_message_id: a, content: "正在绘制示意图。" });
    deltas();
  } else if (input.kind === "assistant") {
    status("reasoning", "正在分析");
    push("progress.appended", { assistant_message_id: a, content: "正在组织回答。" });
    deltas();
  } else {
    const topic = topicOf(input.content);
    const titles = ["明确研究问题与数据", "运行统计分析", "整理结论与局限"];
    status("initializing", "正在初始化研究环境");
    status("reasoning", "正在理解研究问题");
    push("progress.appended", {
      assistant_message_id: a,
      content: `理解问题：${topic}。计划分三步完成：读取上下文、运行分析、整理结论。`,
      research_plan: plan(1, "制定三步研究计划", [
        [titles[0]!, "active", "", []],
        [titles[1]!, "pending", "", []],
        [titles[2]!, "pending", "", []],
      ]),
    });
    status("tool", "正在执行分析步骤");
    tool("call_1", "read_conversation_history", "读取会话历史");
    push("progress.appended", {
      assistant_message_id: a,
      content: `已读取会话历史${input.attachmentNames.length > 0 ? `与附件（${input.attachmentNames.length} 个）` : ""}。`,
      research_plan: plan(2, "确认问题与数据，开始分析", [
        [titles[0]!, "completed", "已确认研究问题与可用数据。", ["call_1"]],
        [titles[1]!, "active", "", []],
        [titles[2]!, "pending", "", []],
      ]),
    });
    tool("call_2", "execute_research_code", "运行统计分析代码");
    tool("call_3", "execute_research_code", "生成结果图表");
    push("progress.appended", {
      assistant_message_id: a,
      content: "Statistical analysis finished: effect size 0.42, 95% CI 0.18–0.66.",
      research_plan: plan(3, "分析完成，整理结论", [
        [titles[0]!, "completed", "已确认研究问题与可用数据。", ["call_1"]],
        [titles[1]!, "completed", "完成描述统计与组间比较。", ["call_2", "call_3"]],
        [titles[2]!, "active", "", []],
      ]),
    });
    status("finalizing", "正在整理最终回复");
    push("progress.appended", {
      assistant_message_id: a,
      content: "结论已整理，正在输出回复。",
      research_plan: plan(4, "研究计划全部完成", [
        [titles[0]!, "completed", "已确认研究问题与可用数据。", ["call_1"]],
        [titles[1]!, "completed", "完成描述统计与组间比较。", ["call_2", "call_3"]],
        [titles[2]!, "completed", "已形成结论摘要与局限说明。", ["call_3"]],
      ]),
    });
    deltas();
  }

  if (input.outcome === "failed") {
    // Fail part-way through the answer, as a broken model call would.
    const firstDelta = events.findIndex((e) => e.type === "content.delta");
    events.splice(firstDelta + 3);
    // The event must carry a message; the task keeps only the scripted one.
    push("run.failed", {
      assistant_message_id: a,
      terminal_reason: input.terminalReason ?? "model_error",
      message: input.errorMessage ?? "任务执行失败",
    });
  } else {
    push("run.completed", { assistant_message_id: a });
  }
  return events;
}
