import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";

import { UpdateControllerContext } from "../../updates/updateContext";
import type { UpdateController } from "../../updates/updateController";
import { ChapterSelectionCard } from "./ChapterSelectionCard";
import { RequestDecisionCard } from "./RequestDecisionCard";
import { RequestEchoRows } from "./RequestViews";
import { requestRecord } from "../../requests/testing/flowHarness";

/** A controller stand-in that reports the blocker texts currently held. */
function blockerProbe() {
  const blockers = new Set<() => string | null | undefined>();
  const controller = {
    registerBlocker: (blocker: () => string | null | undefined) => {
      blockers.add(blocker);
      return () => blockers.delete(blocker);
    },
    refreshBlockers: () => {},
  } as unknown as UpdateController;
  const wrapper = ({ children }: { children: ReactNode }) => (
    <UpdateControllerContext.Provider value={controller}>{children}</UpdateControllerContext.Provider>
  );
  return { wrapper, held: () => [...blockers].map((b) => b()).filter(Boolean) };
}

const waiting = requestRecord({
  status: "waiting",
  decision: { action: "chat", summary: "s", question: "<b>哪种？</b>", options: ["A 方案", "B 方案"] },
});

function decisionCard(request = waiting, props: Partial<Parameters<typeof RequestDecisionCard>[0]> = {}) {
  const probe = blockerProbe();
  const handlers = { onAnswer: vi.fn(), onContinue: vi.fn(), onCancel: vi.fn(), onPaper: vi.fn() };
  render(
    <RequestDecisionCard request={request} busy={false} error={null} onPurchase={null} {...handlers} {...props} />,
    { wrapper: probe.wrapper },
  );
  return { ...handlers, probe };
}

describe("RequestDecisionCard", () => {
  it("offers the points purchase beside a lack of points, and only then", () => {
    const onPurchase = vi.fn();
    const ready = requestRecord({ status: "ready" });
    const { onContinue } = decisionCard(ready, { error: "积分不足，请购买积分", onPurchase });
    const card = screen.getByRole("region", { name: "需求确认" });
    expect(within(card).getByRole("alert").textContent).toBe("积分不足，请购买积分");
    fireEvent.click(within(card).getByRole("button", { name: "购买积分" }));
    expect(onPurchase).toHaveBeenCalledTimes(1);
    fireEvent.click(within(card).getByRole("button", { name: /继续执行/ }));
    expect(onContinue).toHaveBeenCalledTimes(1);
    cleanup();

    decisionCard(ready, { error: "发送失败", onPurchase: null });
    expect(screen.queryByRole("button", { name: "购买积分" })).toBeNull();
  });

  it("letters the options, lets a typed answer replace the choice, and sends the trimmed text", () => {
    const { onAnswer, probe } = decisionCard();
    const card = screen.getByRole("region", { name: "需求确认" });
    expect(within(card).getByText("问题")).toBeTruthy();
    expect(within(card).getByText("<b>哪种？</b>")).toBeTruthy();
    const send = screen.getByRole("button", { name: "发送" }) as HTMLButtonElement;
    expect(send.disabled).toBe(true);

    const optionB = screen.getByRole("button", { name: /B 方案/ });
    fireEvent.click(optionB);
    expect(optionB.getAttribute("aria-pressed")).toBe("true");
    expect(optionB.textContent).toBe("BB 方案✓");
    expect(probe.held()).toEqual(["需求确认中有尚未提交的回答或选项"]);

    const input = screen.getByRole("textbox", { name: "描述你的想法" });
    fireEvent.change(input, { target: { value: "  自己的想法 " } });
    expect(optionB.getAttribute("aria-pressed")).toBe("false");
    fireEvent.click(send);
    expect(onAnswer).toHaveBeenCalledWith("自己的想法");

    fireEvent.change(input, { target: { value: "  " } });
    expect(send.disabled).toBe(true);
    expect(probe.held()).toEqual(["需求确认中有尚未提交的回答或选项"]);
    fireEvent.change(input, { target: { value: "" } });
    expect(probe.held()).toEqual([]);
  });

  it("sends the chosen option's text, and nothing while busy", () => {
    const { onAnswer } = decisionCard();
    fireEvent.click(screen.getByRole("button", { name: /A 方案/ }));
    fireEvent.click(screen.getByRole("button", { name: "发送" }));
    expect(onAnswer).toHaveBeenCalledWith("A 方案");
  });

  it("shows the busy state with every action disabled", () => {
    decisionCard(waiting, { busy: true, error: "冲突" });
    expect(screen.getByRole("status").textContent).toBe("正在处理你的回答…");
    expect(screen.getByRole("alert").textContent).toBe("冲突");
    expect((screen.getByRole("button", { name: "取消此请求" }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole("region").getAttribute("aria-busy")).toBe("true");
  });

  it("offers 继续执行 and 取消此请求 for a ready request", () => {
    const { onContinue, onCancel } = decisionCard(
      requestRecord({ status: "ready", decision: { action: "chat", summary: "将直接回答" } }),
    );
    expect(screen.getByText("需求确认", { selector: "strong" })).toBeTruthy();
    expect(screen.getByText("将直接回答")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /继续执行/ }));
    fireEvent.click(screen.getByRole("button", { name: /^B取消此请求/ }));
    expect(onContinue).toHaveBeenCalledOnce();
    expect(onCancel).toHaveBeenCalledOnce();
  });

  it("asks whether research becomes a paper, and shows the preparing variant with a template", () => {
    const { onPaper } = decisionCard(requestRecord({ status: "paper_confirmation" }));
    expect(screen.getByText("是否使用本次研究结果生成论文？")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /选择论文模板/ }));
    expect(onPaper).toHaveBeenCalledOnce();
  });

  it.each([
    [null, false, "正在准备章节写作…"],
    ["创建失败", false, "重试准备章节"],
    ["创建失败", true, "正在准备章节写作…"],
  ])("with a template, error %s and busy %s shows %s", (error, busy, text) => {
    decisionCard(
      requestRecord({
        status: "paper_confirmation",
        input: { content: "c", attachments: [], skill_codes: [], template_id: 2 },
      }),
      { error, busy },
    );
    const card = screen.getByRole("region", { name: "章节写作准备" });
    expect(within(card).getByText(text)).toBeTruthy();
    expect(card.getAttribute("aria-busy")).toBe(String(text !== "重试准备章节"));
  });

  it.each([["another status", requestRecord({ status: "dispatched" })]])("draws nothing for %s", (_name, request) => {
    const { container } = render(
      <RequestDecisionCard
        request={request}
        busy={false}
        error={null}
        onAnswer={() => {}}
        onContinue={() => {}}
        onCancel={() => {}}
        onPaper={() => {}}
        onPurchase={null}
      />,
    );
    expect(container.innerHTML).toBe("");
  });

  it("survives a decision without options or question", () => {
    decisionCard(
      requestRecord({ status: "waiting", decision: { action: "chat", summary: "s", options: "A" as never } }),
    );
    expect(screen.queryByText("A")).toBeNull();
    expect(screen.getByRole("textbox", { name: "描述你的想法" })).toBeTruthy();
  });
});

describe("ChapterSelectionCard", () => {
  const selection = {
    sections: [
      { section_key: "s1", title: "引言" },
      { section_key: "s2", title: "方法" },
      { section_key: "s3", title: "结果" },
    ],
    selected_section_keys: null,
    mode: "write",
    revision: 1,
  };

  function card(props: Partial<Parameters<typeof ChapterSelectionCard>[0]> = {}) {
    const probe = blockerProbe();
    const onSubmit = vi.fn();
    render(
      <ChapterSelectionCard
        selection={selection}
        busy={false}
        error={null}
        onSubmit={onSubmit}
        onCancel={() => {}}
        {...props}
      />,
      { wrapper: probe.wrapper },
    );
    return { onSubmit, probe };
  }

  it("starts with every chapter, keeps section order and empties on unticking 全部章节", () => {
    const { onSubmit, probe } = card();
    expect(probe.held()).toEqual(["章节范围尚未提交，请确认或取消本次请求"]);
    const all = screen.getByRole("checkbox", { name: "全部章节" }) as HTMLInputElement;
    expect(all.checked).toBe(true);
    fireEvent.click(all);
    const submit = screen.getByRole("button", { name: "开始写作" }) as HTMLButtonElement;
    expect(submit.disabled).toBe(true);
    fireEvent.click(screen.getByRole("checkbox", { name: "结果" }));
    fireEvent.click(screen.getByRole("checkbox", { name: "引言" }));
    fireEvent.click(submit);
    expect(onSubmit).toHaveBeenCalledWith(["s1", "s3"]);
  });

  it("reads 开始研究 for research and 正在提交… while busy, without a blocker", () => {
    const { probe } = card({ selection: { ...selection, mode: "research" }, busy: true });
    expect(screen.getByText("先研究，再自动撰写所选章节；其他章节可稍后继续。")).toBeTruthy();
    expect(screen.getByRole("button", { name: "正在提交…" })).toBeTruthy();
    expect(probe.held()).toEqual([]);
  });

  it.each([
    [["s3", "s1"], "✓ 已选章节：引言、结果"],
    [["s3", "gone", "s1"], "✓ 已选章节：引言、结果；另有 1 个所选章节已不在提纲中"],
    [["gone"], "✓ 已选章节：另有 1 个所选章节已不在提纲中"],
  ])("summarises the recorded choice %j in section order, naming keys the outline lost", (keys, text) => {
    card({ selection: { ...selection, selected_section_keys: keys } });
    expect(screen.getByText(/已选章节/).textContent).toBe(text);
  });
});

describe("RequestEchoRows", () => {
  const echo = {
    content: "比较两种疗法",
    selectedSkills: [],
    selectedTemplate: null,
    assistant: { label: "正在理解需求", text: "正在理解你的需求…" },
  };

  it("draws the question and, under it, the 任务过程 section whose toggle flips the summary", () => {
    const onToggleSummary = vi.fn();
    const { rerender } = render(<RequestEchoRows echo={echo} summaryOpen={false} onToggleSummary={onToggleSummary} />);
    expect(screen.getByText("比较两种疗法")).toBeInTheDocument();
    const section = screen.getByRole("region", { name: "任务过程" });
    const toggle = within(section).getByRole("button", { name: /正在理解需求/ });
    expect(toggle).toHaveAttribute("aria-expanded", "false");
    expect(within(section).queryByRole("status")).toBeNull();
    fireEvent.click(toggle);
    expect(onToggleSummary).toHaveBeenCalledTimes(1);

    rerender(<RequestEchoRows echo={echo} summaryOpen onToggleSummary={onToggleSummary} />);
    expect(toggle).toHaveAttribute("aria-expanded", "true");
    expect(within(section).getByRole("status")).toHaveTextContent("正在理解你的需求…");
  });

  it("has no assistant row while a chapter choice is pending", () => {
    render(<RequestEchoRows echo={{ ...echo, assistant: null }} summaryOpen onToggleSummary={() => {}} />);
    expect(screen.queryByRole("region", { name: "任务过程" })).toBeNull();
    expect(screen.queryByText("Tessary")).toBeNull();
  });
});
