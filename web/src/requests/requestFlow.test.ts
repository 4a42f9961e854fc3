import { describe, expect, it } from "vitest";

import { ApiError } from "../api/apiError";
import { RequestAcceptanceError } from "../api/clients/requestClient";
import { deferred } from "../test/deferred";
import { message, taskRecord } from "../runs/testing/fixtures";
import { REQUEST_FAILED_TEXT } from "./requestRecord";
import { emptyDraft, flowHarness, requestRecord, settle } from "./testing/flowHarness";

function opened(id = 10) {
  const h = flowHarness();
  h.conversations.open(id);
  h.drafts.draft = emptyDraft(id);
  h.flow.start();
  return h;
}

describe("sending the draft", () => {
  it("prepares the draft, executes a ready answer and holds updates until the run is accepted", async () => {
    const h = opened();
    await settle();
    h.drafts.type(" 问题 ", { selectedSkills: [{ code: "s1", name: "技能", version: "1" }] });
    const sent = deferred<number>();
    let accept!: () => void;
    h.conversations.sendMessage.mockImplementation((input) => {
      accept = input.onAccepted;
      return sent.promise;
    });
    void h.flow.submitDraftRequest();
    await settle();

    expect(h.requests.prepare).toHaveBeenCalledWith(
      10,
      { content: " 问题 ", attachments: [], skill_codes: ["s1"] },
      "key-1",
    );
    expect(h.conversations.sendMessage).toHaveBeenCalledWith(
      expect.objectContaining({
        target: { type: "existing", conversationId: 10 },
        content: " 问题 ",
        requestId: "key-1",
      }),
    );
    expect(h.drafts.draft.content).toBe("");
    expect(h.drafts.ended).toEqual([true]);
    expect(h.localOperations.size).toBe(1);
    accept();
    expect(h.localOperations.size).toBe(0);
    expect(h.state().busyConversationId).toBe(10);

    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "dispatched", revision: 2, task_id: "t-1" }));
    sent.resolve(1);
    await settle();
    expect(h.state().held).toMatchObject({ status: "dispatched", revision: 2 });
    expect(h.state().busyConversationId).toBeUndefined();
    expect(h.state().executionWatch).toBeNull();
    expect(h.state().inFlight.size).toBe(0);
  });

  it("shows the running send's request again after a switch away and back while its run streams", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    const sent = deferred<number>();
    h.conversations.sendMessage.mockImplementation((input) => {
      input.onAccepted();
      return sent.promise;
    });
    void h.flow.submitDraftRequest();
    await settle();
    expect(h.state().held).toMatchObject({ request_id: "key-1", conversation_id: 10 });

    h.requests.latest.mockResolvedValueOnce(requestRecord({ request_id: "other", conversation_id: 11 }));
    h.conversations.open(11);
    await settle();
    expect(h.state().held).toMatchObject({ request_id: "other" });
    h.conversations.open(10);
    await settle();
    expect(h.state().held).toMatchObject({ request_id: "key-1", conversation_id: 10, status: "ready" });
    expect(h.state().busyConversationId).toBe(10);

    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "completed", revision: 2, task_id: "t-1" }));
    sent.resolve(10);
    await settle();
    expect(h.state().held).toMatchObject({ status: "completed" });
  });

  it("creates a conversation first when none is active and binds the draft to it", async () => {
    const h = flowHarness();
    h.flow.start();
    h.drafts.type("新问题");
    await h.flow.submitDraftRequest();
    expect(h.conversations.createConversation).toHaveBeenCalledWith({ source: "clinical", schoolName: null });
    expect(h.drafts.actions.map((a) => a.type)).toEqual(["clear", "bind-submission"]);
    expect(h.requests.prepare).toHaveBeenCalledWith(50, expect.objectContaining({ content: "新问题" }), "key-1");
    expect(h.state().inFlight.size).toBe(0);
  });

  it("drops a second send while the first runs, and ignores a blank draft", async () => {
    const h = opened();
    await settle();
    h.drafts.type("   ");
    await h.flow.submitDraftRequest();
    expect(h.requests.prepare).not.toHaveBeenCalled();

    const prepared = deferred<ReturnType<typeof requestRecord>>();
    h.requests.prepare.mockReturnValueOnce(prepared.promise);
    h.drafts.type("一");
    void h.flow.submitDraftRequest();
    await settle();
    h.drafts.type("二");
    void h.flow.submitDraftRequest();
    await settle();
    expect(h.requests.prepare.mock.calls.some(([, input]) => input.retry_of_task_id !== undefined)).toBe(false);
    prepared.resolve(requestRecord({ status: "waiting" }));
    await settle();
  });

  it("restores the whole draft when the service refuses the request", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题", {
      attachments: [{ stored_path: "a", original_filename: "a.pdf", mime_type: null, size_bytes: 1 }],
    });
    const before = h.drafts.draft;
    h.requests.prepare.mockRejectedValueOnce(new RequestAcceptanceError("rejected", new Error("余额不足")));
    await h.flow.submitDraftRequest();
    expect(h.state().errorText).toBe("请求未受理，输入已保留：余额不足");
    expect(h.drafts.draft).toMatchObject({ content: "问题", attachments: before.attachments });
    expect(h.drafts.ended).toEqual([false]);
    expect(h.state().unconfirmed.size).toBe(0);
    expect(h.state().pendingEcho).toBeNull();
  });

  it("keeps the refusal of a first send when the new conversation's load answers after it", async () => {
    const h = flowHarness();
    h.flow.start();
    h.drafts.type("新问题");
    const latest = deferred<null>();
    h.requests.latest.mockReturnValueOnce(latest.promise);
    h.requests.prepare.mockRejectedValueOnce(new RequestAcceptanceError("rejected", new Error("积分不足")));
    await h.flow.submitDraftRequest();
    latest.resolve(null);
    await settle();
    expect(h.state().errorText).toBe("请求未受理，输入已保留：积分不足");
    expect(h.drafts.draft.content).toBe("新问题");
  });

  it("resumes an unconfirmed send with the same key and input, clearing the restored draft only when untouched", async () => {
    for (const edited of [false, true]) {
      const h = opened();
      await settle();
      h.drafts.type("问题");
      h.requests.prepare.mockRejectedValueOnce(new RequestAcceptanceError("unknown", new Error("连接中断")));
      await h.flow.submitDraftRequest();
      expect(h.state().errorText).toBe("提交结果尚未确认，输入已保留。请同步原请求状态。原始错误：连接中断");
      expect(h.state().unconfirmed.get(10)).toMatchObject({ requestId: "key-1" });
      expect(h.drafts.draft.content).toBe("问题");
      if (edited) h.drafts.type("问题（改）");

      h.requests.get.mockResolvedValueOnce(requestRecord({ status: "dispatched", revision: 2 }));
      await h.flow.submitDraftRequest();
      expect(h.requests.prepare).toHaveBeenCalledTimes(2);
      expect(h.requests.prepare.mock.calls[1]).toEqual([10, h.requests.prepare.mock.calls[0]![1], "key-1"]);
      expect(h.state().unconfirmed.size).toBe(0);
      expect(h.drafts.draft.content).toBe(edited ? "问题（改）" : "");
      expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
    }
  });

  it("keeps the first failure's message when the resumed prepare fails again", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.requests.prepare.mockRejectedValueOnce(new RequestAcceptanceError("unknown", new Error("第一次")));
    await h.flow.submitDraftRequest();
    h.requests.prepare.mockRejectedValueOnce(new RequestAcceptanceError("unknown", new Error("第二次")));
    await h.flow.submitDraftRequest();
    expect(h.state().errorText).toContain("第一次");
  });

  it("restores the draft for a failed answer and shows a fixed text when the service gave no reason", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.requests.prepare.mockResolvedValueOnce(requestRecord({ status: "failed", error: null }));
    await h.flow.submitDraftRequest();
    expect(h.drafts.draft.content).toBe("问题");
    expect(h.drafts.ended).toEqual([false]);
    expect(h.state().errorText).toBe(REQUEST_FAILED_TEXT);
  });

  it("keeps the question when the prepare answer is not a request record", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.requests.prepare.mockResolvedValueOnce({ status: 3 } as never);
    await h.flow.submitDraftRequest();
    expect(h.drafts.draft.content).toBe("问题");
    expect(h.state().unconfirmed.get(10)).toBeDefined();
    expect(h.state().errorText).not.toBeNull();
  });

  it("starts nothing while an update installs", async () => {
    const h = opened();
    await settle();
    h.setInstalling(true);
    h.drafts.type("问题");
    await h.flow.submitDraftRequest();
    expect(h.requests.prepare).not.toHaveBeenCalled();
    expect(h.drafts.draft.content).toBe("问题");
  });

  it("drops a late answer and its error after a switch to another conversation", async () => {
    const h = opened();
    await settle();
    const prepared = deferred<ReturnType<typeof requestRecord>>();
    h.requests.prepare.mockReturnValueOnce(prepared.promise);
    h.drafts.type("问题");
    const done = h.flow.submitDraftRequest();
    await settle();
    h.conversations.open(11);
    await settle();
    prepared.reject(new RequestAcceptanceError("rejected", new Error("不行")));
    await done;
    expect(h.state().errorText).toBeNull();
    expect(h.state().held).toBeNull();
    expect(h.conversations.sendMessage).not.toHaveBeenCalled();
  });

  it("keeps the send's error when the run's start and end reload the request meanwhile", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.conversations.sendMessage.mockImplementationOnce(async () => {
      h.conversations.setActivity(10, { runId: null });
      await settle();
      throw new Error("服务暂不可用");
    });
    await h.flow.submitDraftRequest();
    h.conversations.setActivity(10, null);
    await settle();
    expect(h.state().errorText).toBe("服务暂不可用");
    expect(h.state().held).toMatchObject({ status: "ready" });
  });

  it("keeps the request ready with the send's error when executing fails", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.conversations.sendMessage.mockRejectedValueOnce(new Error("发送失败"));
    await h.flow.submitDraftRequest();
    expect(h.state().errorText).toBe("发送失败");
    expect(h.state().held).toMatchObject({ status: "ready" });
    expect(h.drafts.draft.content).toBe("");
  });

  it("shows no error when the message went through but the re-read after it fails, and reads the request again", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.requests.get.mockRejectedValueOnce(new Error("服务长时间没有响应，请检查网络后重试。"));
    h.requests.get.mockImplementationOnce(async (conversationId, requestId) =>
      requestRecord({ conversation_id: conversationId, request_id: requestId, status: "completed", revision: 3 }),
    );
    await h.flow.submitDraftRequest();
    await settle();
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
    expect(h.state().errorText).toBeNull();
    expect(h.state().held).toMatchObject({ status: "completed", revision: 3 });
  });

  it("shows the service's view, not the send's error, when the service took the message before the reply broke", async () => {
    const h = opened();
    await settle();
    h.drafts.type("问题");
    h.conversations.sendMessage.mockRejectedValueOnce(new Error("SSE response contains invalid UTF-8"));
    h.requests.get.mockImplementationOnce(async (conversationId, requestId) =>
      requestRecord({ conversation_id: conversationId, request_id: requestId, status: "dispatched", revision: 3 }),
    );
    await h.flow.submitDraftRequest();
    expect(h.state().errorText).toBeNull();
    expect(h.state().held).toMatchObject({ status: "dispatched" });
    expect(h.conversations.selectConversation).toHaveBeenLastCalledWith(10);
  });
});

describe("loading the request state", () => {
  it("shows a ready request found on load and executes it only on 继续执行", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "ready" }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    expect(h.state().held).toMatchObject({ status: "ready" });
    expect(h.state().requestLoadedConversationId).toBe(10);
    expect(h.conversations.sendMessage).not.toHaveBeenCalled();
    await h.flow.continueRequest();
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
  });

  it("reloads when a run starts or ends, reading the tracked request", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "dispatched" }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    h.conversations.setActivity(10, { runId: "r" });
    await settle();
    expect(h.requests.get).toHaveBeenCalledWith(10, "key-1");
  });

  it("shows a failed load as the error's text form", async () => {
    const h = flowHarness();
    h.requests.latest.mockRejectedValue(new ApiError(503, "服务繁忙", null));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    expect(h.state().errorText).toBe("ApiError: 服务繁忙");
  });

  it("keeps what a failed load says in the user's words beside its error text", async () => {
    const h = flowHarness();
    h.requests.latest.mockRejectedValue(new ApiError(503, "Service Unavailable", null));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    expect(h.state().readFailure).toEqual({
      errorText: "ApiError: Service Unavailable",
      message: "服务暂时无法正常响应，请稍后重试（HTTP 503：Service Unavailable）",
    });
    expect(h.state().errorText).toBe("ApiError: Service Unavailable");
  });
});

describe("polling an interpreting request", () => {
  function interpreting() {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "interpreting" }));
    h.conversations.open(10);
    h.flow.start();
    return h;
  }

  it("reads every 2,000 ms until the request leaves interpreting", async () => {
    const h = interpreting();
    await settle();
    expect(h.scheduler.waiting).toEqual([2000]);
    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "interpreting" }));
    h.scheduler.releaseNext();
    await settle();
    expect(h.scheduler.waiting).toEqual([2000]);
    h.requests.get.mockResolvedValueOnce(
      requestRecord({
        status: "waiting",
        revision: 2,
        decision: { action: "chat", summary: "s", question: "问题", options: ["A", "B"] },
      }),
    );
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().held).toMatchObject({ status: "waiting" });
    expect(h.scheduler.waiting).toEqual([]);
    expect(h.requests.get).toHaveBeenCalledTimes(2);
  });

  it("executes a ready answer", async () => {
    const h = interpreting();
    await settle();
    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "ready", revision: 2 }));
    h.scheduler.releaseNext();
    await settle();
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
  });

  it("keeps reading after a transient failure, and a success clears its error", async () => {
    const h = interpreting();
    await settle();
    h.requests.get.mockRejectedValueOnce(new ApiError(503, "服务暂不可用", null));
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().errorText).toBe("服务暂不可用");
    expect(h.scheduler.waiting).toEqual([2000]);
    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "waiting", revision: 2 }));
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().errorText).toBeNull();
    expect(h.state().held).toMatchObject({ status: "waiting" });
  });

  it("ends the chain on a final failure", async () => {
    const h = interpreting();
    await settle();
    h.requests.get.mockRejectedValueOnce(new ApiError(403, "没有权限", null));
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().errorText).toBe("没有权限");
    expect(h.scheduler.waiting).toEqual([]);
  });

  it("ignores an answer older than the held revision", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "interpreting", revision: 3 }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "waiting", revision: 2 }));
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().held).toMatchObject({ status: "interpreting", revision: 3 });
  });

  it.each([
    ["a conversation switch", (h: ReturnType<typeof flowHarness>) => h.conversations.open(11)],
    ["unmounting", (h: ReturnType<typeof flowHarness>) => h.flow.dispose()],
  ])("stops its timer on %s", async (_name, stop) => {
    const h = interpreting();
    await settle();
    stop(h);
    await settle();
    expect(h.scheduler.cancelled).toBe(1);
    expect(h.scheduler.waiting).toEqual([]);
    expect(h.requests.get).not.toHaveBeenCalled();
  });
});

describe("card operations", () => {
  it("answers, then executes a ready answer", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "waiting" }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    h.requests.answer.mockResolvedValueOnce(requestRecord({ status: "ready", revision: 2 }));
    await h.flow.answerRequest("B");
    expect(h.requests.answer).toHaveBeenCalledWith(expect.objectContaining({ request_id: "key-1", revision: 1 }), "B");
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
  });

  it("keeps the held request and shows the error when an answer makes no progress", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "waiting" }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    h.requests.answer.mockRejectedValueOnce(new ApiError(409, "冲突", null));
    await h.flow.answerRequest("B");
    expect(h.state().errorText).toBe("冲突");
    expect(h.state().held).toMatchObject({ status: "waiting", revision: 1 });
  });

  it("cancels a held request; without one it only clears the error", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "ready" }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    await h.flow.cancelRequest();
    expect(h.state().held).toMatchObject({ status: "cancelled", revision: 2 });
  });
});

describe("papers through requests", () => {
  it("creates the paper of a templated paper confirmation once per request", async () => {
    const h = flowHarness();
    const confirmation = requestRecord({
      status: "paper_confirmation",
      input: { content: "c", attachments: [], skill_codes: [], template_id: 3 },
    });
    h.requests.latest.mockResolvedValue(confirmation);
    const created = deferred<ReturnType<typeof requestRecord>>();
    h.requests.createPaper.mockReturnValue(created.promise);
    h.conversations.open(10);
    h.flow.start();
    await settle();
    expect(h.requests.createPaper).toHaveBeenCalledTimes(1);
    h.conversations.open(11);
    await settle();
    h.conversations.open(10);
    await settle();
    created.resolve({ ...confirmation, status: "completed", revision: 2 });
    await settle();
    expect(h.requests.createPaper).toHaveBeenCalledTimes(1);
  });

  it("adopts a chapter question from create-paper without an error", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(
      requestRecord({
        status: "paper_confirmation",
        input: { content: "c", attachments: [], skill_codes: [], template_id: 3 },
      }),
    );
    const selection = {
      sections: [{ section_key: "s1", title: "引言" }],
      selected_section_keys: null,
      mode: "write",
      revision: 1,
    };
    h.requests.createPaper.mockResolvedValue(
      requestRecord({ status: "waiting", revision: 2, chapter_selection: selection }),
    );
    h.conversations.open(10);
    h.flow.start();
    h.flow.setPaperSetupOpen(true);
    await settle();
    expect(h.state().held).toMatchObject({ status: "waiting", chapter_selection: selection });
    expect(h.state().errorText).toBeNull();
    expect(h.state().paperSetupOpen).toBe(false);
  });

  it("refuses a create-paper answer that is neither completed nor a chapter question", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(
      requestRecord({
        status: "ready",
        decision: { action: "paper_create", summary: "s" },
        input: { content: "c", attachments: [], skill_codes: [], template_id: 3 },
      }),
    );
    h.requests.createPaper.mockResolvedValue(requestRecord({ status: "ready", revision: 2 }));
    h.conversations.open(10);
    h.flow.start();
    await settle();
    await h.flow.continueRequest();
    expect(h.state().errorText).toBe("章节写作尚未受理，请重试或同步请求状态。");
  });

  it("opens the setup dialog for a paper request without template", async () => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(
      requestRecord({ status: "ready", decision: { action: "paper_create", summary: "s" } }),
    );
    h.conversations.open(10);
    h.flow.start();
    await settle();
    await h.flow.continueRequest();
    expect(h.state().paperSetupOpen).toBe(true);
    expect(h.requests.createPaper).not.toHaveBeenCalled();
  });

  it("sends nothing while paper work is active, and sends the fresh paper context otherwise", async () => {
    const h = opened();
    await settle();
    h.paper.set({ workspace: { project: { project_id: "p1" }, latest_auto_draft_job: null } });
    h.drafts.type("问题");
    h.paper.freshContext.mockImplementationOnce(async () => {
      h.paper.workActive = true;
      return { project_id: "p1" };
    });
    await h.flow.submitDraftRequest();
    expect(h.requests.prepare).not.toHaveBeenCalled();
    expect(h.drafts.draft.content).toBe("问题");
    h.paper.workActive = false;
    await h.flow.submitDraftRequest();
    expect(h.requests.prepare.mock.calls[0]![1]).toMatchObject({ paper_context: { project_id: "p1" } });
  });

  it("sends no paper context while there is no paper project", async () => {
    const h = opened(10);
    await settle();
    h.drafts.type("问题");
    await h.flow.submitDraftRequest();
    expect(h.requests.prepare.mock.calls[0]![1]).not.toHaveProperty("paper_context");
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
  });
});

describe("regenerating a reply", () => {
  const failedTask = taskRecord({ task_id: "t-1", status: "failed", user_message_id: 1, assistant_message_id: 2 });
  const userMessage = message({ id: 1, role: "user", content: "原问题" });

  function regenerable(
    detail = { tasks: [failedTask], messages: [userMessage, message({ id: 2, role: "assistant" })] },
  ) {
    const h = flowHarness();
    h.conversations.open(10, detail);
    h.flow.start();
    return h;
  }

  it.each([
    [
      "a running activity",
      (h: ReturnType<typeof flowHarness>) => h.conversations.setActivity(10, { runId: "r" }),
      "当前任务仍在运行，请结束后再重新生成。",
    ],
    [
      "a task that did not fail",
      (h: ReturnType<typeof flowHarness>) =>
        h.conversations.open(10, { tasks: [{ ...failedTask, status: "succeeded" }], messages: [userMessage] }),
      "当前回复没有可重新生成的任务",
    ],
    [
      "a missing prompt",
      (h: ReturnType<typeof flowHarness>) => h.conversations.open(10, { tasks: [failedTask], messages: [] }),
      "未找到原始提示词，无法重新生成",
    ],
    [
      "a paper reply without a recorded request",
      (h: ReturnType<typeof flowHarness>) => {
        h.conversations.open(10, {
          tasks: [failedTask],
          messages: [
            { ...userMessage, selected_template: { status: "recorded", template_id: 3, name: "T", source: "request" } },
          ],
        });
        h.requests.forTask.mockRejectedValue(new ApiError(404, "无", null));
      },
      "历史任务没有保存原选章记录，无法安全重新生成。请在论文章节中选择范围。",
    ],
    [
      "a paper reply whose template is unrecorded and has no recorded request",
      (h: ReturnType<typeof flowHarness>) => {
        h.conversations.open(10, {
          tasks: [failedTask],
          messages: [{ ...userMessage, selected_template: { status: "unrecorded" } }],
        });
        h.requests.forTask.mockRejectedValue(new ApiError(404, "无", null));
      },
      "历史任务没有保存原选章记录，无法安全重新生成。请在论文章节中选择范围。",
    ],
    [
      "a paper reply whose template is unavailable and has no recorded request",
      (h: ReturnType<typeof flowHarness>) => {
        h.conversations.open(10, {
          tasks: [failedTask],
          messages: [{ ...userMessage, selected_template: { status: "unavailable" } }],
        });
        h.requests.forTask.mockRejectedValue(new ApiError(404, "无", null));
      },
      "历史任务没有保存原选章记录，无法安全重新生成。请在论文章节中选择范围。",
    ],
    [
      "a templated request without sections",
      (h: ReturnType<typeof flowHarness>) =>
        h.requests.forTask.mockResolvedValue(
          requestRecord({ input: { content: "c", attachments: [], skill_codes: [], template_id: 3 } }),
        ),
      "原任务未保存已选章节，不能代替你重新选择。请在论文章节中指定范围。",
    ],
  ])("is refused for %s", async (_name, arrange, text) => {
    const h = regenerable();
    await settle();
    arrange(h);
    await settle();
    await expect(h.flow.regenerateReply(2)).rejects.toThrow(text);
    expect(h.requests.prepare).not.toHaveBeenCalled();
  });

  it("regenerates a plain reply without a recorded request from the user message alone", async () => {
    const h = regenerable();
    await settle();
    h.requests.forTask.mockRejectedValue(new ApiError(404, "无", null));
    await h.flow.regenerateReply(2);
    expect(h.requests.prepare).toHaveBeenCalledWith(
      10,
      { content: "原问题", attachments: [], skill_codes: [], retry_of_task_id: "t-1" },
      "key-1",
    );
  });

  it("carries the recorded sections and research action", async () => {
    const h = regenerable();
    await settle();
    h.requests.forTask.mockResolvedValue(
      requestRecord({
        decision: { action: "research_then_paper", summary: "s" },
        chapter_selection: { sections: [], selected_section_keys: ["s2"], mode: "research", revision: 2 },
        input: { content: "c", attachments: [], skill_codes: [], template_id: 3, reference_material: "" },
      }),
    );
    await h.flow.regenerateReply(2);
    expect(h.requests.prepare.mock.calls[0]![1]).toMatchObject({
      retry_of_task_id: "t-1",
      template_id: 3,
      reference_material: "",
      section_keys: ["s2"],
      chapter_action: "research",
    });
  });

  it("waits for the request of a run that has just ended to settle, then regenerates", async () => {
    const h = regenerable();
    await settle();
    h.requests.forTask.mockRejectedValue(new ApiError(404, "无", null));
    // A request operation is still settling when 重新生成 is pressed.
    let answer: () => void = () => {};
    h.requests.prepare.mockImplementationOnce(
      (conversationId, input, key) =>
        new Promise((resolve) => {
          answer = () =>
            resolve(requestRecord({ conversation_id: conversationId, request_id: key, input, status: "waiting" }));
        }),
    );
    void h.flow.submitDerivedRequest("另一个问题");
    await settle();
    const regenerated = h.flow.regenerateReply(2);
    await settle();
    expect(h.requests.prepare.mock.calls.some(([, input]) => input.retry_of_task_id !== undefined)).toBe(false);
    answer();
    await regenerated;
    expect(h.requests.prepare.mock.calls[1]![1]).toMatchObject({ content: "原问题", retry_of_task_id: "t-1" });
  });

  it("passes an update installation's refusal to the reply row", async () => {
    const h = regenerable();
    await settle();
    h.requests.forTask.mockRejectedValue(new ApiError(404, "无", null));
    h.setInstalling(true);
    await expect(h.flow.regenerateReply(2)).rejects.toThrow("正在启动更新安装，请稍候。");
  });
});

describe("a question the service accepted and then failed", () => {
  const question = {
    content: "比较两种疗法",
    attachments: [{ stored_path: "u/a.pdf", original_filename: "a.pdf", mime_type: "application/pdf", size_bytes: 3 }],
    selectedSkills: [{ code: "s1", name: "技能", version: "1" }],
    chapter: { sectionKeys: ["intro"], title: "引言", action: "revise" },
  };

  async function sent(status: "interpreting" | "waiting" | "ready") {
    const h = opened();
    await settle();
    h.drafts.type(question.content, {
      attachments: question.attachments,
      selectedSkills: question.selectedSkills,
      chapter: question.chapter,
    });
    h.requests.prepare.mockImplementationOnce(async (conversationId, input, key) =>
      requestRecord({
        conversation_id: conversationId,
        request_id: key,
        input,
        status,
        decision: { action: "chat", summary: "s", question: "哪一种？", options: ["A"] },
      }),
    );
    if (status === "ready") h.conversations.sendMessage.mockRejectedValueOnce(new Error("发送失败"));
    await h.flow.submitDraftRequest();
    expect(h.drafts.draft.content).toBe("");
    return h;
  }
  const failed = (changes = {}) =>
    requestRecord({ status: "failed", revision: 5, error: { message: "理解失败" }, ...changes });

  it.each([
    [
      "a poll answer",
      async (h: ReturnType<typeof flowHarness>) => {
        h.requests.get.mockResolvedValueOnce(failed());
        h.scheduler.releaseNext();
      },
      "interpreting" as const,
    ],
    [
      "an answer on the card",
      async (h: ReturnType<typeof flowHarness>) => {
        h.requests.answer.mockResolvedValueOnce(failed());
        await h.flow.answerRequest("A");
      },
      "waiting" as const,
    ],
    [
      "a reload after a failed execution",
      async (h: ReturnType<typeof flowHarness>) => {
        h.requests.get.mockResolvedValue(failed());
        h.requests.latest.mockResolvedValue(failed());
        h.conversations.open(11);
        await settle();
        h.conversations.open(10);
      },
      "ready" as const,
    ],
  ])("puts the whole question back into the composer when the failure arrives by %s", async (_name, fail, status) => {
    const h = await sent(status);
    await fail(h);
    await settle();
    expect(h.state().errorText).toBe("理解失败");
    expect(h.drafts.draft).toMatchObject({ conversationId: 10, ...question });
  });

  it("leaves the composer alone when the failed request had become a task, or the user typed meanwhile", async () => {
    const h = await sent("interpreting");
    h.requests.get.mockResolvedValueOnce(failed({ task_id: "t-1" }));
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().errorText).toBe("理解失败");
    expect(h.drafts.draft.content).toBe("");

    const typed = await sent("interpreting");
    typed.drafts.type("新的问题");
    typed.requests.get.mockResolvedValueOnce(failed());
    typed.scheduler.releaseNext();
    await settle();
    expect(typed.drafts.draft.content).toBe("新的问题");
  });

  it("ends the interpreting step when the request can no longer be read: error shown, question back, nothing held", async () => {
    const h = await sent("interpreting");
    expect(h.state().held).toMatchObject({ status: "interpreting" });
    h.requests.get.mockRejectedValueOnce(new ApiError(404, "请求不存在", null));
    h.scheduler.releaseNext();
    await settle();
    expect(h.state().errorText).toBe("请求不存在");
    expect(h.state().held).toBeNull();
    expect(h.state().pendingEcho).toBeNull();
    expect(h.scheduler.waiting).toEqual([]);
    expect(h.drafts.draft).toMatchObject(question);

    // The conversation takes the next question.
    h.drafts.type("再问一次", { attachments: [], selectedSkills: [], chapter: null });
    await h.flow.submitDraftRequest();
    expect(h.requests.prepare).toHaveBeenLastCalledWith(10, expect.objectContaining({ content: "再问一次" }), "key-2");
  });

  it.each([
    ["a template still offered", 7, [], "请求不存在"],
    ["a template no longer offered", 9, [], "请求不存在 原问题选择的论文模板已不可用，请重新选择。"],
    ["chapters", null, ["intro"], "请求不存在 原问题选择的章节未能恢复，请在论文章节中重新选择。"],
  ])(
    "rebuilds a question found interpreting after a restart from the request, naming what is lost: %s",
    async (_name, templateId, sections, text) => {
      const template = { template_id: 7, name: "综述模板" };
      const h = flowHarness();
      h.paper.set({ options: { templates: [template] } });
      h.requests.latest.mockResolvedValue(
        requestRecord({
          status: "interpreting",
          input: {
            content: "旧问题",
            attachments: [],
            skill_codes: ["s1"],
            task_intent: "paper",
            ...(templateId !== null && { template_id: templateId, reference_material: "摘要" }),
            ...(sections.length > 0 && { section_keys: sections, chapter_action: "revise" }),
          },
          selected_skills: [{ code: "s1", name: "技能", version: "1", extra: true } as never],
        }),
      );
      h.conversations.open(10);
      h.drafts.draft = emptyDraft(10);
      h.flow.start();
      await settle();
      h.requests.get.mockRejectedValueOnce(new ApiError(404, "请求不存在", null));
      h.scheduler.releaseNext();
      await settle();
      expect(h.state().errorText).toBe(text);
      expect(h.drafts.draft).toEqual({
        conversationId: 10,
        revision: 1,
        content: "旧问题",
        attachments: [],
        selectedSkills: [{ code: "s1", name: "技能", version: "1" }],
        paper: templateId === 7 ? { template, referenceMaterial: "摘要" } : null,
      });
    },
  );
});

describe("what the snapshot says of a request operation in flight", () => {
  it("holds the composer while the operation waits on the service, and lets go once the run is accepted", async () => {
    const h = opened();
    await settle();
    const prepared = deferred<ReturnType<typeof requestRecord>>();
    h.requests.prepare.mockReturnValueOnce(prepared.promise);
    const sent = deferred<number>();
    let accept!: () => void;
    h.conversations.sendMessage.mockImplementation((input) => {
      accept = input.onAccepted;
      return sent.promise;
    });
    h.drafts.type("问题");
    void h.flow.submitDraftRequest();
    await settle();
    expect(h.state().awaitingService.has(10)).toBe(true);

    prepared.resolve(requestRecord());
    await settle();
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
    expect(h.state().awaitingService.has(10)).toBe(true);
    expect(h.state().executionWatch).toMatchObject({ requestId: "key-1", accepted: false });

    accept();
    h.conversations.setActivity(10, { runId: "run-1" });
    expect(h.state().awaitingService.has(10)).toBe(false);
    expect(h.state().executionWatch).toMatchObject({ requestId: "key-1", accepted: true });
    // The run, not the operation, holds the chat now; the record still reads ready until it is read again.
    expect(h.state().held).toMatchObject({ status: "ready" });
    expect(h.state().busyConversationId).toBe(10);
    expect(h.state().inFlight.has(10)).toBe(true);

    h.requests.get.mockResolvedValueOnce(requestRecord({ status: "dispatched", revision: 2, task_id: "t-1" }));
    h.conversations.setActivity(10, null);
    sent.resolve(10);
    await settle();
    expect(h.state().held).toMatchObject({ status: "dispatched" });
    expect(h.state().awaitingService.size).toBe(0);
    expect(h.state().inFlight.size).toBe(0);
  });

  it("sends a question typed during the run once the run's request is read, instead of dropping it", async () => {
    const h = opened();
    await settle();
    const sent = deferred<number>();
    h.conversations.sendMessage.mockImplementationOnce((input) => {
      input.onAccepted();
      h.conversations.setActivity(10, { runId: "run-1" });
      return sent.promise;
    });
    h.drafts.type("第一问");
    void h.flow.submitDraftRequest();
    await settle();
    h.drafts.type("第二问");

    const reread = deferred<ReturnType<typeof requestRecord>>();
    h.requests.get.mockReturnValueOnce(reread.promise);
    h.conversations.setActivity(10, null);
    sent.resolve(10);
    await settle();
    const second = h.flow.submitDraftRequest();
    await settle();
    expect(h.requests.prepare).toHaveBeenCalledTimes(1);

    reread.resolve(requestRecord({ status: "completed", revision: 2, task_id: "t-1" }));
    await second;
    expect(h.requests.prepare).toHaveBeenCalledTimes(2);
    expect(h.requests.prepare.mock.calls[1]![1]).toMatchObject({ content: "第二问" });
  });

  it.each([
    ["继续执行", (h: ReturnType<typeof flowHarness>) => h.flow.continueRequest()],
    ["取消此请求", (h: ReturnType<typeof flowHarness>) => h.flow.cancelRequest()],
    ["发送", (h: ReturnType<typeof flowHarness>) => h.flow.submitDraftRequest()],
    ["a derived request", (h: ReturnType<typeof flowHarness>) => h.flow.submitDerivedRequest("主题")],
  ])("shows the update installation's refusal of %s instead of doing nothing without a word", async (_, act) => {
    const h = flowHarness();
    h.requests.latest.mockResolvedValue(requestRecord({ status: "ready" }));
    h.conversations.open(10);
    h.drafts.draft = emptyDraft(10);
    h.flow.start();
    await settle();
    h.drafts.type("问题");
    h.setInstalling(true);
    await act(h);
    expect(h.state().errorText).toBe("正在启动更新安装，请稍候。");
    expect(h.conversations.sendMessage).not.toHaveBeenCalled();
    expect(h.requests.prepare).not.toHaveBeenCalled();
    expect(h.requests.cancel).not.toHaveBeenCalled();
    expect(h.state().inFlight.size).toBe(0);
    expect(h.drafts.draft.content).toBe("问题");
  });

  it("leaves a trace of each failure another store shows, and still ends the operation", async () => {
    const h = opened();
    await settle();
    h.requests.continuePaper.mockResolvedValueOnce(
      requestRecord({
        status: "completed",
        revision: 2,
        decision: { action: "paper_continue", summary: "继续写论文。" },
      }),
    );
    h.requests.get.mockResolvedValueOnce(
      requestRecord({ decision: { action: "paper_continue", summary: "继续写论文。" } }),
    );
    h.requests.prepare.mockResolvedValueOnce(
      requestRecord({ decision: { action: "paper_continue", summary: "继续写论文。" } }),
    );
    const reloadFailure = new Error("加载对话详情失败");
    const refreshFailure = new Error("论文读取失败");
    h.conversations.selectConversation.mockRejectedValueOnce(reloadFailure);
    h.paper.refresh.mockRejectedValueOnce(refreshFailure);
    h.drafts.type("继续写");
    await h.flow.submitDraftRequest();
    await settle();
    expect(h.reports.map((report) => report.error)).toEqual(expect.arrayContaining([reloadFailure, refreshFailure]));
    expect(h.state().held).toMatchObject({ status: "completed" });
    expect(h.state().inFlight.size).toBe(0);
  });
});

describe("a post the service never answers", () => {
  it("ends a held prepare as an unknown outcome with the draft kept, stops holding updates, and resumes with the same key", async () => {
    const h = opened();
    await settle();
    h.requests.prepare.mockReturnValueOnce(new Promise(() => {}));
    h.drafts.type("没有答复的问题");
    const done = h.flow.submitDraftRequest();
    await settle();
    expect(h.localOperations.size).toBe(1);
    expect(h.scheduler.waiting).toEqual([60_000]);
    h.scheduler.releaseNext();
    await done;
    expect(h.state().errorText).toBe("提交结果尚未确认，输入已保留。请同步原请求状态。原始错误：服务长时间没有答复");
    expect(h.state().unconfirmed.get(10)).toMatchObject({ requestId: "key-1" });
    expect(h.drafts.draft.content).toBe("没有答复的问题");
    expect(h.localOperations.size).toBe(0);
    expect(h.state().inFlight.size).toBe(0);

    await h.flow.submitDraftRequest();
    expect(h.requests.prepare).toHaveBeenLastCalledWith(
      10,
      expect.objectContaining({ content: "没有答复的问题" }),
      "key-1",
    );
  });

  it("ends a message post whose run is never accepted as an unknown outcome: the post is given up, the question goes back to the composer, and the next send resumes the request", async () => {
    const h = opened();
    await settle();
    let post: AbortSignal | undefined;
    h.conversations.sendMessage.mockImplementationOnce((input) => {
      post = input.signal;
      return new Promise(() => {});
    });
    h.drafts.type("问题");
    const done = h.flow.submitDraftRequest();
    await settle();
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(1);
    expect(h.localOperations.size).toBe(1);
    expect(h.drafts.draft.content).toBe("");
    expect(post?.aborted).toBe(false);
    h.scheduler.releaseNext();
    await done;
    expect(post?.aborted).toBe(true);
    expect(h.state().errorText).toBe("提交结果尚未确认，输入已保留。请同步原请求状态。原始错误：服务长时间没有答复");
    expect(h.drafts.draft.content).toBe("问题");
    expect(h.state().unconfirmed.get(10)).toMatchObject({
      requestId: "key-1",
      restoredRevision: h.drafts.draft.revision,
    });
    // No ready request left waiting for 继续执行: the composer sends again.
    expect(h.state().held).toBeNull();
    expect(h.state().executionWatch).toBeNull();
    expect(h.localOperations.size).toBe(0);
    expect(h.state().awaitingService.size).toBe(0);
    expect(h.state().busyConversationId).toBeUndefined();

    await h.flow.submitDraftRequest();
    expect(h.requests.prepare).toHaveBeenCalledTimes(2);
    expect(h.requests.prepare).toHaveBeenLastCalledWith(10, expect.objectContaining({ content: "问题" }), "key-1");
    expect(h.conversations.sendMessage).toHaveBeenCalledTimes(2);
    expect(h.conversations.sendMessage).toHaveBeenLastCalledWith(expect.objectContaining({ requestId: "key-1" }));
    expect(h.state().unconfirmed.size).toBe(0);
    expect(h.state().errorText).toBeNull();
    expect(h.drafts.draft.content).toBe("");
  });

  it("bounds only the wait for acceptance: an accepted run streams as long as it takes", async () => {
    const h = opened();
    await settle();
    const sent = deferred<number>();
    h.conversations.sendMessage.mockImplementationOnce((input) => {
      input.onAccepted();
      return sent.promise;
    });
    h.drafts.type("问题");
    const done = h.flow.submitDraftRequest();
    await settle();
    expect(h.scheduler.waiting).toEqual([]);
    sent.resolve(10);
    await done;
    expect(h.state().errorText).toBeNull();
  });
});
