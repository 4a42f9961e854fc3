// A request client with nothing on record that refuses every other call, for screens whose tests do not
// follow a clarification request.
import type { ClarificationRequest, RequestClient } from "../api/clients/requestClient";

const unavailable = () => Promise.reject(new Error("对话请求服务不可用。"));

export class IdleRequestClient implements RequestClient {
  latest = async (_conversationId: number): Promise<ClarificationRequest | null> => null;
  get = unavailable;
  forTask = unavailable;
  prepare = unavailable;
  answer = unavailable;
  selectChapters = unavailable;
  createPaper = unavailable;
  continuePaper = unavailable;
  cancel = unavailable;
  resumeChapterHandoff = unavailable;
}
