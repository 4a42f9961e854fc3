import { act, render, screen, waitFor, within } from "@testing-library/react";
import type { ReactElement } from "react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../api/apiError";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { createRunState } from "../../runs/protocol/runState";
import { FakeConversationStore, liveActivity } from "../../runs/testing/fakeConversationStore";
import { FakeScheduler } from "../../runs/testing/fakeScheduler";
import { makeConversation, makeRun, makeTask } from "../testing/conversation";
import { createPaperRuntime, type PaperRuntime } from "../paperRuntime";
import type { PaperWorkspace } from "../paperTypes";
import { fakePaperPorts } from "../testing/fakePaperPorts";
import { makeContentVersion } from "../testing/contentVersion";
import { makeArtifact, makeJob, makeProject, makeWorkspace } from "../testing/fixtures";
import type { TaskPanelSubject } from "../taskPanel/taskPanelModel";
import type { ClarificationRequest } from "../../api/clients/requestClient";
import { researchRequestContent } from "../../requests/requestFlow";
import { requestRecord } from "../../requests/testing/flowHarness";
import { useStoreSnapshot } from "../../ui/useStoreSnapshot";
import { FakePaperFlow } from "../testing/fakePaperFlow";
import { ChatPaperEntry } from "./ChatPaperEntry";
import { ChatPaperPanel } from "./ChatPaperPanel";
import { chatPaperPanelLayout } from "./chatPaperPanelLayout";
import type { ChatPaperStores } from "./chatPaperStores";
import { ChatPaperStatusLine } from "./ChatPaperStatusLine";
import { ChatPaperTaskPanel } from "./ChatPaperTaskPanel";
import { PaperPanelStore } from "./paperPanelStore";
import { useChatPaperFollow } from "./useChatPaperFollow";

const TEMPLATES = {
  templates: [{ template_id: 2, name: "临床研究论著", paper_type: "article", degree: "none", sections: [] }],
};
const withMessages = { id: 7, messages: [{ id: 1 }], tasks: [], runs: [] } as never;

function flowFake() {
  return new FakePaperFlow();
}

interface WorkspaceProps {
  runtime: PaperRuntime;
  flow: FakePaperFlow;
  request?: ClarificationRequest | null;
  onRevise?: (keys: string[], title: string) => void;
  detail?: ConversationDetail;
  busy?: boolean;
  visible?: boolean;
  reloadConversation?: (conversationId: number) => Promise<unknown>;
  taskPanelSubject?: TaskPanelSubject | null;
  activity?: ConversationActivity | null;
}

// The stores of one test's chat, found by its flow.
const scenes = new WeakMap<FakePaperFlow, { stores: ChatPaperStores; conversations: FakeConversationStore }>();

function sceneOf(props: WorkspaceProps) {
  let scene = scenes.get(props.flow);
  if (!scene) {
    const conversations = new FakeConversationStore(
      [{ id: 7, title: "对话", updated_at: "2026-01-01T00:00:00.000Z", source: "academic" }],
      { activeId: 7 },
    );
    conversations.readRunHistory.mockImplementation(async (runId) => createRunState(runId));
    const stores = { paper: props.runtime, panel: new PaperPanelStore(), flow: props.flow, conversations };
    scene = { stores, conversations };
    scenes.set(props.flow, scene);
  }
  return scene;
}

/** What the chat's stores hold for these props. */
function applyProps(props: WorkspaceProps) {
  const { conversations } = sceneOf(props);
  const reload = props.reloadConversation ?? (async () => undefined);
  conversations.selectConversation.mockImplementation(async (id) => void (await reload(id)));
  conversations.set({
    activeConversation: props.detail ?? withMessages,
    activityByConversationId: new Map(props.activity ? [[7, props.activity]] : []),
  });
  props.flow.set({ held: props.request ?? null, busyConversationId: props.busy ? 7 : undefined });
}

/** The paper pieces as the chat lays them out. */
function Workspace(props: WorkspaceProps) {
  const { stores } = sceneOf(props);
  const requestBusy = props.busy ?? false;
  const openView = useChatPaperFollow(stores, {
    visible: props.visible ?? true,
    requestBusy,
    previewShown: false,
    onPanelOpened: () => {},
    onSourcePanelOpenChange: () => {},
  });
  const layout = chatPaperPanelLayout({
    paper: useStoreSnapshot(stores.paper),
    panel: useStoreSnapshot(stores.panel),
    conversationId: 7,
    previewShown: false,
    sourcePanelOpen: false,
  });
  const subject = props.taskPanelSubject === undefined ? { request: null, taskId: null } : props.taskPanelSubject;
  return (
    <>
      <header>
        <ChatPaperEntry
          stores={stores}
          onOpenView={openView}
          draftSkills={[]}
          schoolKey="none"
          requestBusy={requestBusy}
        />
      </header>
      <div data-testid="status">
        <ChatPaperStatusLine stores={stores} requestBusy={requestBusy} />
      </div>
      {subject && (
        <ChatPaperTaskPanel
          stores={stores}
          subject={subject}
          onOpenView={openView}
          onOpenFiles={() => {}}
          fileCount={0}
          onStopRun={() => {}}
          requestBusy={requestBusy}
        />
      )}
      <aside>
        {layout.view && (
          <ChatPaperPanel
            stores={stores}
            view={layout.view}
            sourceShown={layout.sourceShown}
            sourcePanelWidth={360}
            onSourcePanelOpenChange={() => {}}
            onOpenView={openView}
            onRevise={props.onRevise ?? (() => {})}
            requestBusy={requestBusy}
          />
        )}
      </aside>
    </>
  );
}

/** Renders the pieces over stores set from the element's props; a rerender sets them again first. */
function show(ui: ReactElement<WorkspaceProps>) {
  applyProps(ui.props);
  const view = render(ui);
  return {
    rerender(next: ReactElement<WorkspaceProps>) {
      act(() => applyProps(next.props));
      view.rerender(next);
    },
  };
}

async function runtimeOver(workspace: PaperWorkspace) {
  const fake = fakePaperPorts(workspace);
  fake.ports.getPaperOptions.mockResolvedValue(TEMPLATES);
  const runtime = createPaperRuntime(fake.ports, { scheduler: new FakeScheduler() });
  await runtime.selectConversation(7);
  return { ...fake, runtime };
}

async function fillSetup(user: ReturnType<typeof userEvent.setup>) {
  await user.click(screen.getByRole("button", { name: "生成论文" }));
  const dialog = await screen.findByRole("dialog", { name: "生成论文" });
  await user.selectOptions(await within(dialog).findByLabelText("论文格式"), "临床研究论著");
  const topic = within(dialog).getByLabelText("论文主题");
  await user.clear(topic);
  await user.type(topic, " 肠道菌群 ");
  await user.click(within(dialog).getByRole("button", { name: "继续" }));
}

describe("the chat workspace's paper entry", () => {
  it("the header's 生成论文 opens the setup, whose 继续 becomes a request carrying the template", async () => {
    const user = userEvent.setup();
    const { runtime } = await runtimeOver(makeWorkspace({ project: null }));
    const flow = flowFake();
    show(<Workspace runtime={runtime} flow={flow} />);
    expect(screen.getByRole("button", { name: "生成论文" })).toHaveAttribute("aria-pressed", "false");
    await fillSetup(user);
    expect(flow.submitDerivedRequest).toHaveBeenCalledWith("肠道菌群", [], [], {
      template_id: 2,
      reference_material: "",
    });
    expect(flow.createPaperFromRequest).not.toHaveBeenCalled();
  });

  it("a request that already chose to create a paper is completed with the chosen template and topic", async () => {
    const user = userEvent.setup();
    const { runtime } = await runtimeOver(makeWorkspace({ project: null }));
    const flow = flowFake();
    const request = requestRecord({
      conversation_id: 7,
      status: "paper_confirmation",
      input: { content: "原始问题", attachments: [], skill_codes: [] },
      decision: { action: "research_then_paper", summary: "先研究再写论文。", suggested_title: "建议题目" },
    });
    show(<Workspace runtime={runtime} flow={flow} request={request} />);
    await user.click(screen.getByRole("button", { name: "生成论文" }));
    const dialog = await screen.findByRole("dialog", { name: "生成论文" });
    expect(within(dialog).getByLabelText("论文主题")).toHaveValue("建议题目");
    expect(within(dialog).queryByLabelText("参考材料（选填）")).toBeNull();
    await user.selectOptions(within(dialog).getByLabelText("论文格式"), "临床研究论著");
    await user.clear(within(dialog).getByLabelText("论文主题"));
    await user.type(within(dialog).getByLabelText("论文主题"), "肠道菌群");
    await user.click(within(dialog).getByRole("button", { name: "继续" }));
    await waitFor(() => expect(flow.createPaperFromRequest).toHaveBeenCalledWith(request, 2, "肠道菌群"));
  });

  it.each([
    ["shown when nothing holds it back", { request: null, taskId: null }, true],
    ["hidden while a question is being understood", null, false],
    [
      "hidden while a new request waits for its answer",
      { request: { request_id: "q2", status: "waiting", task_id: null, decision: null }, taskId: null },
      false,
    ],
  ])("the paper's task panel is %s", async (_name, subject, shown) => {
    const running = makeWorkspace({ latest_auto_draft_job: makeJob({ status: "running", stage: "drafting_body" }) });
    const { runtime } = await runtimeOver(running);
    show(<Workspace runtime={runtime} flow={flowFake()} taskPanelSubject={subject} />);
    expect(document.querySelector("section.task-panel") !== null).toBe(shown);
  });

  it.each([
    ["offers 停止 while its task runs", "running", "running", true],
    ["offers no 停止 once its task has ended, while the run's stream settles", "succeeded", "completed", false],
  ] as const)("a followed run's panel %s", async (_name, taskStatus, runStatus, stop) => {
    const { runtime } = await runtimeOver(makeWorkspace({ project: null }));
    const steps = [{ number: 1, summary: "读取资料", status: taskStatus }];
    const detail = makeConversation(
      [makeTask({ status: taskStatus, plan_steps: steps })],
      [makeRun({ status: runStatus })],
    );
    show(<Workspace runtime={runtime} flow={flowFake()} detail={detail} activity={liveActivity("r1")} />);
    const panel = document.querySelector("section.task-panel") as HTMLElement;
    expect(within(panel).queryByRole("button", { name: "停止" }) !== null).toBe(stop);
  });

  it("a paper written from a research request offers that research's records", async () => {
    const researched = makeConversation([makeTask({ status: "succeeded" })], [makeRun({ status: "completed" })]);
    const writing = makeWorkspace({
      latest_auto_draft_job: makeJob({ status: "running", stage: "drafting_body", created_at: "2026-01-01T00:02:00Z" }),
    });
    const { runtime } = await runtimeOver(writing);
    const request = {
      request_id: "q1",
      status: "completed",
      task_id: "t1",
      decision: { action: "research_then_paper" },
    };
    show(
      <Workspace
        runtime={runtime}
        flow={flowFake()}
        detail={researched}
        taskPanelSubject={{ request, taskId: "t1" }}
      />,
    );
    expect(await screen.findByText("之前的研究记录")).toBeInTheDocument();
  });

  it("a stopped paper says so above the composer and its 继续生成论文 continues the job", async () => {
    const user = userEvent.setup();
    const stopped = makeWorkspace({
      latest_auto_draft_job: makeJob({ status: "cancelled", stage: "cancelled", completed_at: "2026-01-01T00:05:00Z" }),
      continuation: { failed_job_id: "j1", expected_job_version: 1 },
    });
    const { runtime, ports } = await runtimeOver(stopped);
    show(<Workspace runtime={runtime} flow={flowFake()} />);
    const status = screen.getByTestId("status");
    expect(status).toHaveTextContent("论文生成未完成");
    await user.click(within(status).getByRole("button", { name: "继续生成论文" }));
    await waitFor(() => expect(ports.continuePaperGeneration).toHaveBeenCalled());
  });

  it("the chapters panel researches through a request and revises through the composer", async () => {
    const user = userEvent.setup();
    const project = makeProject({ research_package_count: 0, research_packages: [] });
    const saved = {
      section_key: "intro",
      content_markdown: "已写",
      version_number: 1,
      citations: [],
    };
    const { runtime } = await runtimeOver(makeWorkspace({ project, chapter_contents: [saved] as never }));
    const flow = flowFake();
    const onRevise = vi.fn();
    show(<Workspace runtime={runtime} flow={flow} onRevise={onRevise} />);
    await user.click(screen.getByRole("button", { name: "查看章节" }));
    await user.click(await screen.findByRole("button", { name: "研究全部章节" }));
    expect(flow.submitDerivedRequest).toHaveBeenCalledWith(
      researchRequestContent("肠道菌群与抑郁", "未撰写章节"),
      [],
      [],
      {
        section_keys: ["methods", "results", "discussion", "conclusion"],
        chapter_action: "research",
      },
    );
    await user.click(screen.getByRole("button", { name: "修改本章" }));
    expect(onRevise).toHaveBeenCalledWith(["intro"], "第1章");
  });
});

describe("assembling the first version from the chapters panel", () => {
  const saved = { section_key: "intro", content_markdown: "已写", version_number: 1, citations: [] };
  const chaptersOnly = makeWorkspace({ chapter_contents: [saved] as never });
  const version = makeContentVersion();

  async function assembling() {
    const fake = await runtimeOver(chaptersOnly);
    fake.ports.assemblePaper.mockResolvedValue(version);
    fake.ports.listPaperArtifacts.mockResolvedValue([version]);
    // The read before assembling sees the same chapters; the one after it, the new version.
    fake.answer(chaptersOnly, { ...chaptersOnly, latest_artifact: version });
    show(<Workspace runtime={fake.runtime} flow={flowFake()} />);
    await userEvent.setup().click(screen.getByRole("button", { name: "查看章节" }));
    const footer = (await screen.findByRole("heading", { name: "论文章节" })).closest("section")!;
    return { ...fake, footer };
  }

  it("opens the reader on v1 by itself after one click on 生成论文", async () => {
    const { ports, footer } = await assembling();
    await userEvent.setup().click(within(footer).getByRole("button", { name: "生成论文" }));
    const reader = await screen.findByRole("region", { name: "论文内容" });
    expect(await within(reader).findByRole("option", { name: "v1 · 当前版本" })).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "论文章节" })).toBeNull();
    expect(ports.assemblePaper).toHaveBeenCalledTimes(1);
  });

  it("a double click assembles once and shows no refusal", async () => {
    const { ports, footer } = await assembling();
    const button = within(footer).getByRole("button", { name: "生成论文" });
    await userEvent.setup().dblClick(button);
    await screen.findByRole("region", { name: "论文内容" });
    expect(ports.assemblePaper).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("a conversation whose paper cannot be read", () => {
  it("offers 重试 in the header once the first read gave up, and reads again when pressed", async () => {
    const unavailable = new ApiError(503, "服务暂不可用");
    const fake = fakePaperPorts(makeWorkspace({ project: null }));
    fake.answer(unavailable, unavailable, unavailable, unavailable);
    const scheduler = new FakeScheduler({ autoRelease: true });
    const runtime = createPaperRuntime(fake.ports, { scheduler });
    // The workspace selects the conversation itself.
    show(<Workspace runtime={runtime} flow={flowFake()} />);
    await waitFor(() => expect(runtime.getSnapshot().loading).toBe(false));
    expect(fake.ports.getPaperWorkspace).toHaveBeenCalledTimes(4);
    expect(runtime.getSnapshot().issue).toMatchObject({ action: "select", status: 503 });
    expect(screen.queryByRole("button", { name: "生成论文" })).toBeNull();

    await userEvent.setup().click(await screen.findByRole("button", { name: "重试" }));
    expect(await screen.findByRole("button", { name: "生成论文" })).toBeEnabled();
    expect(screen.queryByRole("button", { name: "重试" })).toBeNull();
    expect(fake.ports.getPaperWorkspace).toHaveBeenCalledTimes(5);
  });
});

describe("the chat workspace's paper follow-ups", () => {
  const researching = makeConversation([makeTask({ task_id: "t2", run_id: "r2" })], [makeRun({ run_id: "r2" })]);
  const researched = makeConversation(
    [makeTask({ task_id: "t2", run_id: "r2" })],
    [makeRun({ run_id: "r2", status: "completed" })],
  );
  const withPackage = makeWorkspace({
    project: makeProject({
      research_package_count: 2,
      research_packages: [
        { source_task_id: "t1", attachments: [] },
        { source_task_id: "t2", attachments: [] },
      ],
    }),
  });

  it("research that finishes refreshes the paper and opens its chapters once the paper holds it", async () => {
    const { runtime, ports, answer } = await runtimeOver(makeWorkspace());
    const flow = flowFake();
    const view = show(<Workspace runtime={runtime} flow={flow} detail={researching} visible={false} />);
    await waitFor(() => expect(runtime.getSnapshot().loading).toBe(false));
    const reads = ports.getPaperWorkspace.mock.calls.length;
    answer(withPackage);
    view.rerender(<Workspace runtime={runtime} flow={flow} detail={researched} visible={false} />);
    await waitFor(() => expect(ports.getPaperWorkspace).toHaveBeenCalledTimes(reads + 1));
    // Hidden behind the settings view it waits; shown again, the chapters open by themselves.
    expect(screen.queryByRole("heading", { name: "论文章节" })).toBeNull();
    view.rerender(<Workspace runtime={runtime} flow={flow} detail={researched} visible />);
    expect(await screen.findByRole("heading", { name: "论文章节" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "查看章节" })).toHaveAttribute("aria-pressed", "true");

    // Closed by the user, it stays closed: the finished task has been dealt with.
    await userEvent.setup().click(screen.getByRole("button", { name: "关闭论文章节" }));
    view.rerender(<Workspace runtime={runtime} flow={flow} detail={{ ...researched }} visible />);
    await runtime.refresh();
    expect(screen.queryByRole("heading", { name: "论文章节" })).toBeNull();
  });

  it("research already finished when the conversation is first shown opens nothing", async () => {
    const { runtime, ports } = await runtimeOver(withPackage);
    show(<Workspace runtime={runtime} flow={flowFake()} detail={researched} />);
    await waitFor(() => expect(runtime.getSnapshot().loading).toBe(false));
    await runtime.refresh();
    expect(ports.getPaperWorkspace).toHaveBeenCalledTimes(3);
    expect(screen.queryByRole("heading", { name: "论文章节" })).toBeNull();
  });

  it("reloads the conversation once for a completion message it lacks, and not while a request runs", async () => {
    const finished = makeWorkspace({
      latest_auto_draft_job: makeJob({
        status: "succeeded",
        stage: "succeeded",
        completed_sections: 5,
        artifact_id: "a1",
        checkpoint: { materials_prepared: true, chapter_sources_prepared: true, completion_message_id: 9 },
      }),
      latest_artifact: makeArtifact(),
    });
    const { runtime } = await runtimeOver(finished);
    const flow = flowFake();
    const reload = vi.fn(async () => {
      throw new Error("offline");
    });
    const detail = { ...makeConversation([], []), messages: [{ id: 1 }] } as never as ConversationDetail;
    const view = show(<Workspace runtime={runtime} flow={flow} detail={detail} busy reloadConversation={reload} />);
    expect(reload).not.toHaveBeenCalled();
    view.rerender(<Workspace runtime={runtime} flow={flow} detail={detail} reloadConversation={reload} />);
    await waitFor(() => expect(reload).toHaveBeenCalledWith(7));
    view.rerender(<Workspace runtime={runtime} flow={flow} detail={{ ...detail }} reloadConversation={reload} />);
    await runtime.refresh();
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
