import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import type { SkillCatalog } from "../../api/contracts/skills";
import type { ComposerDraft } from "./composerDraft";
import { template } from "./testing/draftFixtures";
import { catalogItems, catalogSource, ComposerHarness, type HarnessProps } from "./testing/ComposerHarness";

function setup(props: HarnessProps = {}) {
  const user = userEvent.setup();
  const onSend = vi.fn<(draft: ComposerDraft) => void>();
  const view = render(<ComposerHarness onSend={onSend} {...props} />);
  const textarea = () => screen.getByRole("textbox", { name: "" }) as HTMLTextAreaElement;
  const draft = () => JSON.parse(screen.getByTestId("draft").textContent ?? "{}") as ComposerDraft;
  return { user, onSend, view, textarea, draft };
}

const option = (name: string) => screen.getByRole("option", { name: new RegExp(name) });

describe("SkillComposer text area and popover", () => {
  it("picks a skill found by a slash query with Enter, without sending, and removes the query", async () => {
    const { user, onSend, textarea, draft } = setup();
    await user.click(textarea());
    await user.type(textarea(), "比较疗法 /统计");
    const list = await screen.findByRole("listbox", { name: "功能与工具" });
    expect(screen.getByText("搜索：统计")).toBeInTheDocument();
    await waitFor(() => expect(option("统计分析")).toHaveAttribute("data-active", "true"));
    expect(textarea()).toHaveAttribute("aria-activedescendant", option("统计分析").id);
    expect(within(list).queryByRole("option", { name: /医学研究/ })).toBeNull();
    await user.keyboard("{Enter}");
    expect(onSend).not.toHaveBeenCalled();
    expect(draft()).toMatchObject({
      content: "比较疗法 ",
      selectedSkills: [{ code: "stats", name: "统计分析", version: "2" }],
    });
    expect(screen.queryByRole("listbox")).toBeNull();
    const tags = screen.getByRole("group", { name: "本次选择" });
    expect(tags).toHaveTextContent("统计分析");
    expect(tags).toHaveTextContent("仅本次发送");
    expect(textarea()).toHaveFocus();
  });

  it("sends on Enter, not on Shift+Enter, and not while composing", async () => {
    const { user, onSend, textarea } = setup();
    await user.type(textarea(), "问题{Shift>}{Enter}{/Shift}");
    expect(onSend).not.toHaveBeenCalled();
    fireEvent.keyDown(textarea(), { key: "Enter", keyCode: 229 });
    fireEvent.keyDown(textarea(), { key: "Enter", isComposing: true });
    expect(onSend).not.toHaveBeenCalled();
    await user.keyboard("{Enter}");
    expect(onSend).toHaveBeenCalledWith(expect.objectContaining({ content: "问题\n" }));
  });

  it("does not send whitespace only, though it is kept as a draft", async () => {
    const { user, onSend, textarea, draft } = setup();
    await user.type(textarea(), "   {Enter}");
    expect(onSend).not.toHaveBeenCalled();
    expect(draft().content).toBe("   ");
    expect(screen.getByRole("button", { name: "发送" })).toBeDisabled();
  });

  it.each([
    ["a slash inside a word", "and/or", false],
    ["a slash after a space", "看 /", true],
  ])("%s opens the popover: %s", async (_name, text, opens) => {
    const { user, textarea } = setup();
    await user.type(textarea(), text);
    expect(screen.queryByRole("listbox") !== null).toBe(opens);
  });

  it("closes the slash query when the caret moves into the word, on a selection and on Escape", async () => {
    const { user, textarea } = setup();
    await user.type(textarea(), "/统计");
    expect(screen.getByRole("listbox")).toBeInTheDocument();
    act(() => textarea().setSelectionRange(2, 2));
    fireEvent.select(textarea());
    expect(screen.queryByRole("listbox")).toBeNull();

    await user.type(textarea(), "{End} /a");
    expect(screen.getByRole("listbox")).toBeInTheDocument();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(textarea()).toHaveFocus();
  });

  it("moves the active option with the arrows, wrapping around, and Shift+Enter does nothing", async () => {
    const { user, textarea, onSend, draft } = setup();
    await user.type(textarea(), "/");
    const options = await waitFor(() => {
      const found = screen.getAllByRole("option");
      expect(found).toHaveLength(5); // three task kinds and two tools with a blank query
      return found;
    });
    expect(options[0]).toHaveAttribute("data-active", "true");
    await user.keyboard("{ArrowUp}");
    expect(screen.getAllByRole("option")[4]).toHaveAttribute("data-active", "true");
    await user.keyboard("{ArrowDown}{ArrowDown}");
    expect(screen.getAllByRole("option")[1]).toHaveAttribute("data-active", "true");
    await user.keyboard("{Shift>}{Enter}{/Shift}");
    expect(draft().content).toBe("/");
    expect(onSend).not.toHaveBeenCalled();
    expect(screen.getByRole("listbox")).toBeInTheDocument();
  });

  it("a pointer press outside the popover closes it", async () => {
    const { user } = setup();
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    expect(screen.getByRole("listbox")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "外部打开工具库" }));
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("keeps 论文写作 where it was shown while the catalog loads", async () => {
    // jsdom lays nothing out: the popover measures as tall as its options, the trigger stands low.
    const heightOf = vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockImplementation(function (
      this: HTMLElement,
    ) {
      return 100 + 50 * this.querySelectorAll('[role="option"]').length;
    });
    const rectOf = vi
      .spyOn(HTMLElement.prototype, "getBoundingClientRect")
      .mockReturnValue(DOMRect.fromRect({ x: 100, y: 700, width: 120, height: 32 }));
    let answer = (_catalog: SkillCatalog) => {};
    const skillClient = { list: () => new Promise<SkillCatalog>((resolve) => (answer = resolve)) };
    try {
      const { user } = setup({ skillClient });
      await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
      const popover = () => screen.getByRole("listbox").closest<HTMLElement>(".composer-capability-popover")!;
      const place = () => ({
        top: popover().style.top,
        height: popover().style.height,
        before: screen.getAllByRole("option").findIndex((element) => element === option("论文写作")),
      });
      expect(within(popover()).getByRole("status")).toHaveTextContent("正在读取目录…");
      const loading = place();
      expect(loading).toMatchObject({ top: expect.stringMatching(/px$/), before: 2 });
      await act(async () => answer({ items: catalogItems }));
      expect(option("统计分析")).toBeInTheDocument();
      expect(place()).toEqual(loading);
    } finally {
      heightOf.mockRestore();
      rectOf.mockRestore();
    }
  });

  it("the trigger opens a searchable list; guidance shows only when searching", async () => {
    const { user } = setup();
    const trigger = screen.getByRole("button", { name: "✧ 功能与工具" });
    await user.click(trigger);
    expect(trigger).toHaveAttribute("aria-expanded", "true");
    await screen.findByRole("option", { name: /统计分析/ });
    expect(screen.queryByRole("option", { name: /循证检索/ })).toBeNull();
    await user.type(screen.getByRole("searchbox", { name: "搜索功能与工具" }), "检索");
    expect(screen.getByText("研究指导")).toBeInTheDocument();
    expect(screen.getAllByRole("option").map((element) => element.textContent)).toEqual([
      expect.stringContaining("循证检索"),
    ]);
    await user.clear(screen.getByRole("searchbox"));
    await user.type(screen.getByRole("searchbox"), "没有这种东西");
    expect(screen.getByText("暂无匹配的功能、指导或工具")).toBeInTheDocument();
    await user.click(trigger);
    expect(screen.queryByRole("listbox")).toBeNull();
  });

  it("'浏览全部工具 →' closes the popover and opens the tool library", async () => {
    const { user } = setup();
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await user.click(screen.getByRole("button", { name: "浏览全部工具 →" }));
    expect(screen.queryByRole("listbox")).toBeNull();
    const library = screen.getByRole("dialog", { name: "工具" });
    await within(library).findByRole("button", { name: /统计分析/ });
    await user.type(within(library).getByRole("searchbox", { name: "搜索全部工具" }), "图表");
    expect(within(library).getAllByRole("button", { name: /选择工具/ })).toHaveLength(1);
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("is inert while disabled: no popover, trigger and task removal disabled", async () => {
    const { user, textarea } = setup({ disabled: true, initial: { taskIntent: "research" } });
    expect(textarea()).toBeDisabled();
    expect(screen.getByRole("button", { name: "✧ 功能与工具" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "移除本次任务选择" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    expect(screen.queryByRole("listbox")).toBeNull();
  });
});

describe("SkillComposer choice rules", () => {
  it("choosing 科研插画 twice leaves no task; the tag removes it too", async () => {
    const { user, draft } = setup();
    const pick = async () => {
      await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
      await user.click(await screen.findByRole("option", { name: /科研插画/ }));
    };
    await pick();
    expect(draft().taskIntent).toBe("image_generation");
    expect(screen.getByRole("group", { name: "本次任务" })).toHaveTextContent("科研插画");
    await pick();
    expect(draft().taskIntent).toBeNull();
    await pick();
    await user.click(screen.getByRole("button", { name: "移除本次任务选择" }));
    expect(draft().taskIntent).toBeNull();
  });

  it("with a template chosen, 医学研究, 科研插画 and every tool are disabled", async () => {
    const { user } = setup({ initial: { paper: { template, referenceMaterial: "" } } });
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await screen.findByRole("option", { name: /统计分析/ });
    expect(option("医学研究")).toHaveAttribute("aria-disabled", "true");
    expect(option("医学研究")).toHaveAttribute("title", "移除论文模板后可切换任务");
    expect(option("科研插画")).toHaveAttribute("aria-disabled", "true");
    expect(option("论文写作")).not.toHaveAttribute("aria-disabled");
    expect(option("论文写作")).toHaveAttribute("aria-selected", "true");
    expect(option("统计分析")).toHaveAttribute("aria-disabled", "true");
    expect(option("统计分析")).toHaveAttribute("title", "移除论文模板或插画选择后，可独立处理图片");
  });

  it("with a tool chosen, 科研插画 and 论文写作 are disabled and a disabled choice does nothing", async () => {
    const { user, draft } = setup({ initial: { selectedSkills: [{ code: "stats", name: "统计分析", version: "2" }] } });
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await screen.findByRole("option", { name: /统计分析/ });
    expect(option("科研插画")).toHaveAttribute("aria-disabled", "true");
    expect(option("论文写作")).toHaveAttribute("aria-disabled", "true");
    expect(option("医学研究")).not.toHaveAttribute("aria-disabled");
    expect(option("统计分析")).toHaveAttribute("aria-selected", "true");
    await user.click(option("科研插画"));
    expect(draft().taskIntent).toBeUndefined();
    await user.click(option("统计分析"));
    expect(draft().selectedSkills).toEqual([]);
  });

  it("论文写作 opens the paper panel with the template picker; 医学研究 opens the research guidance", async () => {
    const onOpenPaper = vi.fn();
    const { user, draft } = setup({ paperTemplates: <p>模板选择器</p>, onOpenPaper });
    await user.type(screen.getByRole("textbox"), "/论文");
    await user.keyboard("{Enter}");
    expect(draft().content).toBe("");
    const paper = screen.getByRole("region", { name: "论文写作选项" });
    expect(within(paper).getByText("模板选择器")).toBeInTheDocument();
    expect(await within(paper).findByRole("button", { name: /学术润色/ })).toHaveTextContent("添加写作辅助 →");

    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await user.click(option("医学研究"));
    expect(screen.queryByRole("region", { name: "论文写作选项" })).toBeNull();
    const research = screen.getByRole("region", { name: "医学研究选项" });
    await user.click(within(research).getByRole("button", { name: /循证检索/ }));
    expect(draft()).toMatchObject({ taskIntent: "research", selectedSkills: [{ code: "evidence" }] });
    expect(within(research).getByRole("button", { name: /循证检索/ })).toHaveTextContent("已选择 · 点击移除");
    await user.click(within(research).getByRole("button", { name: "收起 ↑" }));
    expect(screen.queryByRole("region", { name: "医学研究选项" })).toBeNull();
  });

  it("the paper panel offers the current paper when there is no template picker", async () => {
    const onOpenPaper = vi.fn();
    const { user } = setup({ onOpenPaper });
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await user.click(option("论文写作"));
    await user.click(screen.getByRole("button", { name: "打开当前论文 →" }));
    expect(onOpenPaper).toHaveBeenCalledOnce();
  });
});

describe("SkillComposer catalog and variants", () => {
  it("shows a failed catalog load with 重试 and keeps the rest usable", async () => {
    const skillClient = catalogSource();
    const list = vi.spyOn(skillClient, "list").mockRejectedValueOnce(new Error("服务暂时不可用"));
    const { user, textarea } = setup({ skillClient });
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    expect(await screen.findByText("指导与工具暂时无法读取。")).toBeInTheDocument();
    expect(screen.queryByText("暂无匹配的功能、指导或工具")).toBeNull();
    expect(option("医学研究")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "重试" }));
    expect(await screen.findByRole("option", { name: /统计分析/ })).toBeInTheDocument();
    expect(list).toHaveBeenCalledTimes(2);
    // Loaded once for the composer's life.
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    expect(list).toHaveBeenCalledTimes(2);
    expect(textarea()).not.toBeDisabled();
  });

  it("reads the catalog only when it is first needed", async () => {
    const skillClient = catalogSource();
    const { user } = setup({ skillClient });
    expect(skillClient.calls).toBe(0);
    await user.click(screen.getByRole("button", { name: "✧ 功能与工具" }));
    await waitFor(() => expect(skillClient.calls).toBe(1));
  });

  it("home: greeting and task cards that choose the task and open its panel", async () => {
    const { user, view, draft } = setup({ home: true });
    expect(view.container.querySelector(".skill-composer-home")).not.toBeNull();
    expect(screen.getByText("今天想探索什么？")).toBeInTheDocument();
    // Cards keep their element across renders, so one lookup serves the whole test.
    const research = view.container.querySelector<HTMLButtonElement>('.capability-task-card[data-kind="research"]')!;
    expect(research).toHaveTextContent("选择研究与指导 →");
    await user.click(research);
    expect(draft().taskIntent).toBe("research");
    expect(research).toHaveAttribute("aria-pressed", "true");
    expect(research).toHaveTextContent("已选择 · 研究指导 →");
    expect(view.container.querySelector('[aria-label="医学研究选项"]')).not.toBeNull();
  });

  it("home: the tools and the library behind 浏览全部 →", async () => {
    const { user } = setup({ home: true });
    expect(await screen.findByText("数据作图")).toBeInTheDocument();
    await user.click(screen.getByText("浏览全部 →"));
    await user.click(await screen.findByLabelText("关闭工具库"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("home with an empty catalog says so", async () => {
    setup({ home: true, skillClient: catalogSource([]) });
    expect(await screen.findByText("暂无可用工具。")).toBeInTheDocument();
  });

  it("concealed: nothing but the tool library", async () => {
    const { user, view } = setup({ concealed: true });
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(view.container.querySelector(".skill-composer")).toBeNull();
    await user.click(screen.getByRole("button", { name: "外部打开工具库" }));
    expect(await screen.findByRole("dialog", { name: "工具" })).toBeInTheDocument();
  });
});
