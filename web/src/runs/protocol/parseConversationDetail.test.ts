import { describe, expect, it, vi } from "vitest";

import { detail, message, rawTask, runRecord } from "../testing/fixtures";
import { RunContractError, TaskContractError } from "./errors";
import { parseConversationDetail } from "./parseConversationDetail";

const plan = {
  revision: 1,
  summary: "计划",
  steps: [{ step_id: "P1", title: "检索", status: "pending", result_summary: "", tool_call_ids: [] }],
};

function thrown(run: () => unknown): unknown {
  try {
    run();
  } catch (error) {
    return error;
  }
  throw new Error("expected a failure");
}

describe("parseConversationDetail", () => {
  it("keeps every member as received and checks messages, tasks and runs", () => {
    const input = {
      ...detail({
        messages: [
          { ...message({ id: 1, role: "assistant" }), presentation: "request_process", research_plan: plan },
          {
            ...message({
              id: 2,
              role: "user",
              selected_skills: [{ code: "c", name: "n", version: "v", x: 1 } as never],
            }),
            research_plan: null,
          },
          { ...message({ id: 3, role: "user" }) },
        ],
        tasks: [rawTask() as never],
        runs: [runRecord()],
      }),
      paper_context: { project_id: 5 },
    };
    const parsed = parseConversationDetail(input);
    expect(parsed.paper_context).toEqual({ project_id: 5 });
    expect(parsed.title).toBe("对话");
    expect(parsed.messages[0]).toMatchObject({ id: 1, presentation: "request_process", research_plan: plan });
    expect(parsed.messages[1]!.selected_skills).toStrictEqual([{ code: "c", name: "n", version: "v" }]);
    expect(parsed.messages[2]!.research_plan).toBeNull();
    expect(parsed.tasks[0]!.task_id).toBe("task-1");
    expect(parsed.runs[0]!.run_id).toBe("run-1");
  });

  it("degrades a bad template record to unavailable without failing", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const parsed = parseConversationDetail(
      detail({ messages: [message({ id: 1, role: "user", selected_template: { status: "x" } as never })] }),
    );
    expect(parsed.messages[0]!.selected_template).toEqual({ status: "unavailable" });
    expect(warn).toHaveBeenCalledWith("Invalid selected_template display metadata");
  });

  it.each([
    ["a list", [], "conversation must be an object", "conversation", []],
    ["null", null, "conversation must be an object", "conversation", null],
    [
      "no runs",
      { ...detail(), runs: undefined },
      "conversation messages, tasks, and runs must be arrays",
      "conversation",
      { ...detail(), runs: undefined },
    ],
    [
      "tasks as an object",
      { ...detail(), tasks: {} },
      "conversation messages, tasks, and runs must be arrays",
      "conversation",
      { ...detail(), tasks: {} },
    ],
    ["a text id", { ...detail(), id: "7" }, "conversation.id must be a finite number", "conversation.id", "7"],
    [
      "a message that is not an object",
      detail({ messages: [null as never] }),
      "conversation.messages[0] must be an object",
      "conversation.messages[0]",
      null,
    ],
  ])("refuses %s with a RunContractError", (_name, input, messageText, path, value) => {
    const error = thrown(() => parseConversationDetail(input));
    expect(error).toBeInstanceOf(RunContractError);
    expect(error).toMatchObject({ message: messageText, path, value });
  });

  it("names the message of a bad research plan", () => {
    const bad = { ...message({ id: 1, role: "assistant" }), research_plan: { ...plan, steps: [] } };
    const error = thrown(() => parseConversationDetail(detail({ messages: [message({ id: 9, role: "user" }), bad] })));
    expect(error).toBeInstanceOf(RunContractError);
    expect((error as RunContractError).path).toMatch(/^conversation\.messages\[1\]\.research_plan/);
  });

  it("fails a message without its skill list with a plain error naming it", () => {
    const { selected_skills: _dropped, ...withoutSkills } = message({ id: 1, role: "user" });
    const error = thrown(() => parseConversationDetail(detail({ messages: [withoutSkills as never] })));
    expect(error).toEqual(new Error("conversation.messages[0].selected_skills must be an array"));
    expect(error).not.toBeInstanceOf(RunContractError);
  });

  it.each([
    ["task", { tasks: [rawTask({ status: "sleeping" }) as never] }, TaskContractError, /^conversation\.tasks\[0\]/],
    ["run", { runs: [runRecord(), { ...runRecord(), run_id: "" }] }, RunContractError, /^conversation\.runs\[1\]/],
  ])("checks each %s at its index", (_name, overrides, errorClass, path) => {
    const error = thrown(() => parseConversationDetail(detail(overrides)));
    expect(error).toBeInstanceOf(errorClass);
    expect((error as { path: string }).path).toMatch(path);
  });
});

describe("parseConversationDetail refuses what a view could not draw", () => {
  it.each([
    ["content as an object", { content: { text: "x" } }, "conversation.messages[0].content"],
    ["attachments as an object", { attachments: { a: 1 } }, "conversation.messages[0].attachments"],
    ["attachments as a text", { attachments: "a.pdf" }, "conversation.messages[0].attachments"],
    ["an attachment that is a text", { attachments: ["a.pdf"] }, "conversation.messages[0].attachments[0]"],
    ["artifacts as a text", { artifacts: "x" }, "conversation.messages[0].artifacts"],
    ["a text id", { id: "7" }, "conversation.messages[0].id"],
    ["an unknown role", { role: "system" }, "conversation.messages[0].role"],
    ["a garbage date", { created_at: "yesterday-ish" }, "conversation.messages[0].created_at"],
    ["a presentation object", { presentation: { kind: "x" } }, "conversation.messages[0].presentation"],
    ["a thought without content", { thought: { content: 3 } }, "conversation.messages[0].thought.content"],
  ])("%s", (_name, change, path) => {
    const error = thrown(() =>
      parseConversationDetail(detail({ messages: [{ ...message({ id: 1, role: "assistant" }), ...change } as never] })),
    );
    expect(error).toBeInstanceOf(RunContractError);
    expect((error as RunContractError).path).toBe(path);
  });

  it("reads absent lists and content as empty, and a title of another type as none", () => {
    const bare = { id: 1, role: "user", created_at: "2026-01-01T00:00:00Z", selected_skills: [] };
    const parsed = parseConversationDetail({ ...detail({ messages: [bare as never] }), title: { x: 1 } });
    expect(parsed.title).toBeNull();
    expect(parsed.messages[0]).toMatchObject({ content: "", attachments: [], artifacts: [], thought: null });
  });
});
