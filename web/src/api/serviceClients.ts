import { nativeFetch } from "../desktop/nativeFetch";
import { createApiClient, type ApiClientOptions, type FetchLike, type TokenReader } from "./apiClient";
import type { ApiError } from "./apiError";
import {
  createFeedbackClient,
  createInviteClient,
  createPaymentClient,
  createUsageClient,
  createWalletClient,
  createWithdrawClient,
  type FeedbackClient,
  type InviteClient,
  type PaymentClient,
  type UsageClient,
  type WalletClient,
  type WithdrawClient,
} from "./clients/accountClients";
import {
  createPublicAuthClient,
  createSchoolClient,
  createUserAuthClient,
  type PublicAuthClient,
  type SchoolClient,
  type UserAuthClient,
} from "./clients/authClients";
import {
  createArtifactClient,
  createConversationClient,
  type ArtifactClient,
  type ConversationClient,
} from "./clients/conversationClients";
import { createPaperClient, type PaperClient } from "./clients/paperClient";
import { createRequestClient, type RequestClient } from "./clients/requestClient";
import { createRunClient, type RunClient } from "./clients/runClient";
import { createSkillClient, type SkillClient } from "./clients/skillClient";
import { createServiceFetch, type VersionOptions } from "./serviceFetch";
import { pageDecoder } from "../runs/protocol/conversationDecoder";

export type UnauthorizedHandler = (error: ApiError) => void;

/** The per-domain client groups the stores receive as ports. */
export interface ServiceClients {
  publicAuth: PublicAuthClient;
  userAuth: UserAuthClient;
  school: SchoolClient;
  wallet: WalletClient;
  usage: UsageClient;
  payment: PaymentClient;
  invite: InviteClient;
  withdraw: WithdrawClient;
  feedback: FeedbackClient;
  conversation: ConversationClient;
  artifact: ArtifactClient;
  run: RunClient;
  /** The options of every signed request; the run stream client sends with them too. */
  signedRequests: ApiClientOptions;
  request: RequestClient;
  skill: SkillClient;
  paper: PaperClient;
  /** Stores the handler every signed request calls when the service no longer accepts the token. */
  setUnauthorizedHandler(handler: UnauthorizedHandler | null): void;
  /** Forgets the conversation reads remembered for answering an unchanged one at once (on signing out). */
  forgetConversationReads(): void;
}

const SIGNED_OUT: TokenReader = { getToken: () => null };

export function createServiceClients(
  baseUrl: string,
  tokenStore: TokenReader,
  fetch: FetchLike = nativeFetch,
  versionOptions?: VersionOptions,
): ServiceClients {
  const serviceFetch = versionOptions ? createServiceFetch(fetch, versionOptions) : fetch;

  // Sign-in answers never sign anybody out, and never carry a token.
  const publicClient = createApiClient({ baseUrl, fetch: serviceFetch, tokenStore: SIGNED_OUT, onUnauthorized: null });

  let unauthorizedHandler: UnauthorizedHandler | null = null;
  const authorisedOptions: ApiClientOptions = {
    baseUrl,
    fetch: serviceFetch,
    tokenStore,
    onUnauthorized: (error) => unauthorizedHandler?.(error),
  };
  const api = createApiClient(authorisedOptions);
  const conversationDecoder = pageDecoder();

  return {
    publicAuth: createPublicAuthClient(publicClient),
    userAuth: createUserAuthClient(api),
    school: createSchoolClient(api),
    wallet: createWalletClient(api),
    usage: createUsageClient(api),
    payment: createPaymentClient(api),
    invite: createInviteClient(api),
    withdraw: createWithdrawClient(api),
    feedback: createFeedbackClient(api),
    conversation: createConversationClient(api, conversationDecoder),
    artifact: createArtifactClient(api),
    run: createRunClient(api),
    signedRequests: authorisedOptions,
    request: createRequestClient(api),
    skill: createSkillClient(api),
    paper: createPaperClient(api),
    setUnauthorizedHandler(handler) {
      unauthorizedHandler = handler;
    },
    forgetConversationReads: conversationDecoder.forget,
  };
}
