import { describe, expect, it } from "vitest";

import { INITIAL_PAPER_SNAPSHOT, type PaperSnapshot } from "../../paper/paperRuntime";
import { makeJob, makeProject, makeWorkspace } from "../../paper/testing/fixtures";
import { INITIAL_REQUEST_FLOW_STATE, type RequestFlowState } from "../../requests/requestFlowTypes";
import { conversationDetail, requestRecord } from "../../requests/testing/flowHarness";
import type { ClarificationRequest } from "../../api/clients/requestClient";
import { INITIAL_SNAPSHOT } from "../../runs/store/runtimeCore";
import type { ConversationRuntimeSnapshot, RuntimeIssue } from "../../runs/store/runtimeTypes";
import { liveActivity } from "../../runs/testing/fakeConversationStore";
import { message } from "../../runs/testing/fixtures";
import { emptyDraft } from "../composer/composerDraft";
import type { UploadItem } from "../uploads/uploadQueue";
import { chatViewModel, type ChatSnapshots, type ChatViewFacts, type ConversationArea } from "./chatViewModel";

const ID = 10;
const PRIOR = [message({ id: 1, role: "user", content: "上一个问题" }), message({ id: 2, role: "assistant" })];
const REPLY = message({ id: 4, role: "assistant", content: "正在写" });

interface Case {
  name: string;
  running?: boolean;
  replyIn?: boolean;
  flow?: Partial<RequestFlowState>;
  held?: Partial<ClarificationRequest> | null;
  /** A ready request's message was posted; "accepted" once the service took its run. */
  watching?: "posted" | "accepted";
  paper?: Partial<PaperSnapshot>;
  uploads?: UploadItem["state"][];
  content?: string;
  view?: Partial<ChatViewFacts>;
  conversations?: Partial<ConversationRuntimeSnapshot>;
}

function snapshots(c: Case): ChatSnapshots {
  const messages = c.replyIn ? [...PRIOR, message({ id: 3, role: "user" }), REPLY] : PRIOR;
  const conversations: ConversationRuntimeSnapshot = {
    ...INITIAL_SNAPSHOT,
    active: true,
    activeConversationId: ID,
    activeConversation: conversationDetail(ID, { messages }),
    activityByConversationId: new Map(c.running ? [[ID, liveActivity("run-1")]] : []),
    ...c.conversations,
  };
  const held = c.held === undefined || c.held === null ? null : requestRecord({ conversation_id: ID, ...c.held });
  const flow: RequestFlowState = {
    ...INITIAL_REQUEST_FLOW_STATE,
    requestLoadedConversationId: ID,
    held,
    executionWatch: c.watching
      ? { requestId: "key-1", conversationId: ID, priorMessageIds: [1, 2], accepted: c.watching === "accepted" }
      : null,
    ...c.flow,
  };
  return {
    conversations,
    flow,
    paper: { ...INITIAL_PAPER_SNAPSHOT, conversationId: ID, ...c.paper },
    uploads: (c.uploads ?? []).map((state, i) => ({ id: String(i), state }) as UploadItem),
    draft: { draft: { ...emptyDraft(ID), content: c.content ?? "下一个问题" }, issue: null },
    view: {
      visible: true,
      resuming: false,
      restorationPending: false,
      installingUpdate: false,
      tutorialBlocked: false,
      skillLibraryOpen: false,
      paperPanelOpen: false,
      shelfOpen: false,
      sourcePanelOpen: false,
      layoutPreferenceIssue: false,
      uploadErrors: 0,
      ...c.view,
    },
  };
}

const sending = { inFlight: new Set([ID]), awaitingService: new Set([ID]), busyConversationId: ID };
const executing = { inFlight: new Set([ID]), busyConversationId: ID };

describe("what the chat allows", () => {
  it.each([
    { name: "nothing under way", typing: true, sending: true },
    { name: "a blank draft", content: "  ", typing: true, sending: false },
    {
      name: "the question being confirmed (prepare in flight)",
      flow: sending,
      typing: false,
      sending: false,
    },
    {
      name: "a streaming run started by the send (the ready request is being executed)",
      flow: executing,
      held: { status: "ready" },
      watching: "accepted",
      running: true,
      typing: true,
      sending: false,
    },
    {
      name: "the run's reply is in while its request is read again",
      flow: executing,
      held: { status: "ready" },
      watching: "accepted",
      replyIn: true,
      typing: true,
      sending: false,
    },
    {
      name: "the ready request sent but its run not yet under way",
      flow: sending,
      held: { status: "ready" },
      watching: "posted",
      typing: false,
      sending: false,
    },
    {
      name: "a research run followed after a restart",
      held: { status: "dispatched" },
      running: true,
      typing: true,
      sending: false,
    },
    { name: "the question being understood", held: { status: "interpreting" }, typing: true, sending: false },
    { name: "a ready request left unexecuted", held: { status: "ready" }, typing: true, sending: false },
    { name: "the paper being created", paper: { creating: true }, typing: false, sending: false },
    {
      name: "the paper's service work",
      paper: { workspace: makeWorkspace({ latest_auto_draft_job: makeJob({ status: "running" }) }) },
      typing: true,
      sending: false,
    },
    { name: "a file still uploading", uploads: ["uploading"] as UploadItem["state"][], typing: true, sending: false },
    { name: "uploaded files only", uploads: ["uploaded"] as UploadItem["state"][], typing: true, sending: true },
    {
      name: "an unconfirmed send resumed from an empty composer",
      content: "",
      flow: {
        unconfirmed: new Map([
          [
            ID,
            {
              requestId: "k",
              input: { content: "x", attachments: [], skill_codes: [] },
              error: null,
              restoredRevision: 2,
            },
          ],
        ]),
      },
      typing: true,
      sending: true,
    },
  ] satisfies (Case & { typing: boolean; sending: boolean })[])("$name", (c) => {
    const model = chatViewModel(snapshots(c));
    expect({ typing: model.mayType, sending: model.maySend }).toEqual({ typing: c.typing, sending: c.sending });
  });

  it("keeps the template choice locked while the sent question is open, not while its run streams", () => {
    const understood = chatViewModel(snapshots({ name: "", held: { status: "interpreting" } }));
    const streaming = chatViewModel(snapshots({ name: "", held: { status: "dispatched" }, running: true }));
    expect([understood.choicesLocked, streaming.choicesLocked]).toEqual([true, false]);
  });
});

describe("who speaks over the composer", () => {
  it.each([
    { name: "nobody", owner: null },
    { name: "a followed run without a task panel", running: true, owner: "live-run" },
    { name: "a question being understood", flow: { ...sending, pendingEcho: null }, owner: "request" },
    {
      name: "a paper delivery waiting for points, over everything",
      running: true,
      held: { status: "interpreting" },
      paper: {
        workspace: makeWorkspace({
          project: makeProject(),
          latest_auto_draft_job: makeJob({ status: "completed", delivery_status: "awaiting_balance" }),
        }),
      },
      owner: "paper-delivery",
    },
  ] satisfies (Case & { owner: string | null })[])("$name", (c) => {
    expect(chatViewModel(snapshots(c)).statusOwner).toBe(c.owner);
  });
});

describe("whether the introduction may start", () => {
  const blank: Partial<ChatSnapshots["conversations"]> = {};
  void blank;
  it.each([
    { name: "a quiet workspace", ready: true, busy: false, blocked: false },
    { name: "a run anywhere", running: true, ready: true, busy: true, blocked: false },
    {
      name: "a request operation anywhere",
      flow: { inFlight: new Set([99]) },
      ready: true,
      busy: true,
      blocked: false,
    },
    { name: "the shelf open", view: { shelfOpen: true }, ready: true, busy: false, blocked: true },
    { name: "a refused file listed", view: { uploadErrors: 1 }, ready: true, busy: false, blocked: true },
    { name: "a conversation reopened at start", view: { resuming: true }, ready: false, busy: false, blocked: false },
    {
      name: "the request state of the conversation not loaded yet",
      flow: { requestLoadedConversationId: null },
      ready: false,
      busy: false,
      blocked: false,
    },
  ] satisfies (Case & { ready: boolean; busy: boolean; blocked: boolean })[])("$name", (c) => {
    const { availability } = chatViewModel(snapshots(c)).tour;
    expect({ ready: availability.ready, busy: availability.busy, blocked: availability.blocked }).toEqual({
      ready: c.ready,
      busy: c.busy,
      blocked: c.blocked,
    });
  });
});

describe("why new files are refused", () => {
  const later = "请先完成当前请求，再添加附件。";
  const running = "当前任务仍在运行，请结束后再添加附件。";
  it.each([
    { name: "nothing under way", refusal: null },
    {
      name: "the settings shown",
      view: { visible: false },
      conversations: { loading: true },
      refusal: "请在对话页面添加附件。",
    },
    {
      name: "an update installing",
      view: { installingUpdate: true },
      conversations: { loading: true },
      refusal: "正在安装更新，请稍后添加附件。",
    },
    {
      name: "the conversation loading",
      conversations: { loading: true },
      running: true,
      refusal: "对话正在加载，请稍后添加附件。",
    },
    { name: "a followed run", running: true, flow: sending, refusal: running },
    {
      name: "the paper's service work",
      paper: { workspace: makeWorkspace({ latest_auto_draft_job: makeJob({ status: "running" }) }) },
      refusal: running,
    },
    { name: "the question being confirmed", flow: sending, refusal: later },
    { name: "the paper being created", paper: { creating: true }, refusal: later },
    { name: "a question asked back", held: { status: "waiting" }, refusal: later },
  ] satisfies (Case & { refusal: string | null })[])("$name", (c) => {
    expect(chatViewModel(snapshots(c)).attachmentRefusal).toBe(c.refusal);
  });
});

describe("what the conversation area shows", () => {
  const none = { activeConversationId: null, activeConversation: null };
  const unread = { activeConversation: null };
  const empty = { activeConversation: conversationDetail(ID, { messages: [] }) };
  const readIssue: RuntimeIssue = {
    action: "select",
    code: "request_failed",
    message: "会话不存在",
    status: 404,
    conversationId: ID,
  };
  const project = { workspace: makeWorkspace({ project: makeProject({ topic: "肠道菌群综述" }) }) };
  const echo = { pendingEcho: { conversationId: ID, content: "问题", selectedSkills: [], selectedTemplate: null } };
  it.each([
    { name: "a conversation with messages", area: { kind: "messages" } },
    { name: "no conversation and nothing else", conversations: none, area: { kind: "home" } },
    { name: "an empty conversation and nothing else", conversations: empty, area: { kind: "home" } },
    {
      name: "no conversation while a paper is still held",
      conversations: none,
      paper: project,
      area: { kind: "welcome" },
    },
    {
      name: "the conversation of the last draft reopened at start",
      conversations: none,
      view: { resuming: true },
      area: { kind: "loading" },
    },
    { name: "a conversation being read", conversations: { ...unread, loading: true }, area: { kind: "loading" } },
    { name: "a conversation not read and nothing loading", conversations: unread, area: { kind: "none" } },
    {
      name: "a conversation whose read failed",
      conversations: { ...unread, issue: readIssue },
      area: { kind: "load-failure", conversationId: ID, message: "会话不存在" },
      readFailed: true,
    },
    {
      name: "a read failure while the store reads again",
      conversations: { ...unread, issue: readIssue, loading: true },
      area: { kind: "loading" },
    },
    {
      name: "a conversation held from before whose read failed",
      conversations: { issue: readIssue },
      area: { kind: "messages" },
      readFailed: true,
    },
    {
      name: "an empty conversation with its paper",
      conversations: empty,
      paper: project,
      area: { kind: "paper-created", topic: "肠道菌群综述" },
    },
    {
      name: "an empty conversation with a ready request of a task not yet shown",
      conversations: empty,
      held: { status: "ready", task_id: "task-9" },
      area: { kind: "new-conversation" },
    },
    {
      name: "an empty conversation with the question being sent",
      conversations: empty,
      flow: echo,
      area: { kind: "none" },
    },
  ] satisfies (Case & { area: ConversationArea; readFailed?: boolean })[])("$name", (c) => {
    const model = chatViewModel(snapshots(c));
    expect({ area: model.conversationArea, readFailed: model.readFailed }).toEqual({
      area: c.area,
      readFailed: c.readFailed ?? false,
    });
  });
});

describe("whether 购买积分 is offered", () => {
  const issue = (action: RuntimeIssue["action"], code: RuntimeIssue["code"]): Case => ({
    name: "",
    conversations: { issue: { action, code, message: "积分不足，请购买积分", status: 402 } },
  });
  it.each([
    ["no issue", {}, false],
    ["a send refused for lack of points", issue("send", "insufficient_balance"), true],
    ["a send refused otherwise", issue("send", "request_failed"), false],
    ["an upload's issue, which the block does not show", issue("upload", "insufficient_balance"), false],
  ] satisfies [string, Partial<Case>, boolean][])("%s", (_name, c, offered) => {
    expect(chatViewModel(snapshots({ name: "", ...c })).purchaseOffered).toBe(offered);
  });
});
