import { useEffect, useId, useRef, useState } from "react";

import { ModalDialog } from "../../ui/ModalDialog";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { shownByStore } from "../../lib/shownByStore";
import { EmptyState, Metric, SectionHeading, SectionMessages, type SectionMessage } from "../centre/AccountUi";
import { failureText, type UnsavedCheckSlot } from "../centre/settingsSections";
import { useSpentFigures } from "../centre/useSpentFigures";
import { useUnsavedCheck } from "../centre/useUnsavedCheck";
import { formatLongTime } from "../../ui/timeFormats";
import { formatPoints } from "../format/accountFormats";
import { makeQrImage } from "../qr/qrImage";
import type { ServiceRecord, WithdrawData } from "../store/accountTypes";
import type { QrStep, WithdrawPlatform } from "./desktopWithdrawPlatform";
import { isConfirmable, requestNote, rulesView, withdrawStatusLabel } from "./withdrawLabels";

export interface WithdrawSectionProps {
  rules: ServiceRecord | null;
  requests: readonly ServiceRecord[];
  wechatBindStatus: ServiceRecord | null;
  bindingStatus: "idle" | "preparing";
  submissionStatus: "idle" | "submitting";
  confirmation: Pick<WithdrawData["confirmation"], "status" | "requestId">;
  loading: boolean;
  issue: string | null;
  platform: WithdrawPlatform;
  onRefresh: () => Promise<unknown>;
  onSubmitAll: (note: string | null) => Promise<unknown>;
  onClearIssue: () => void;
  unsavedCheck: UnsavedCheckSlot;
}

interface OpenDialog {
  /** Only the binding dialog closes by itself once the account shows as bound. */
  kind: "bind" | "confirm";
  image: string;
  title: string;
  description: string;
}

export function WithdrawSection(props: WithdrawSectionProps) {
  const { rules, requests, wechatBindStatus, bindingStatus, submissionStatus, confirmation, loading, issue } = props;
  const { platform, onRefresh, onSubmitAll, onClearIssue, unsavedCheck } = props;
  const noteId = useId();
  const titleId = useId();
  const [note, setNote] = useState("");
  const [message, setMessage] = useState<SectionMessage | null>(null);
  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  const [generating, setGenerating] = useState(false);
  const opener = useRef<HTMLElement | null>(null);
  const view = rulesView(rules, loading);
  const figures = useSpentFigures(rules);
  const bound = wechatBindStatus?.is_bound === true;
  const configured = wechatBindStatus?.is_configured === true;

  useUnsavedCheck(unsavedCheck, () =>
    note !== "" ? UPDATE_BLOCKER_TEXTS.withdrawalNoteUnsent : dialog ? UPDATE_BLOCKER_TEXTS.wechatDialogOpen : null,
  );

  useEffect(() => {
    if (dialog?.kind === "bind" && bound) setDialog(null);
  }, [dialog, bound]);

  function closeDialog() {
    setDialog(null);
  }

  async function runStep(kind: OpenDialog["kind"], start: () => Promise<QrStep>, fallback: string) {
    setMessage(null);
    onClearIssue();
    opener.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    try {
      const step = await start();
      setGenerating(true);
      try {
        const image = await makeQrImage(step.content, 280);
        setDialog({ kind, image, title: step.title, description: step.description });
      } finally {
        setGenerating(false);
      }
    } catch (error) {
      setMessage({ kind: "error", text: failureText(error, fallback) });
    }
  }

  async function apply() {
    setMessage(null);
    onClearIssue();
    const before = figures.current();
    try {
      await onSubmitAll(note.trim() === "" ? null : note.trim());
      figures.settle(before);
      setNote("");
      setMessage({ kind: "notice", text: "积分提现申请已提交，等待后台审核。" });
    } catch (error) {
      setMessage({ kind: "error", text: failureText(error, "积分提现申请提交失败") });
    }
  }

  const submitting = submissionStatus === "submitting";
  const preparingBind = bindingStatus === "preparing" || generating;

  return (
    <section className="account-ui-module">
      <SectionHeading
        kicker="邀请积分"
        title="积分提现"
        lead="绑定微信后，可将达到门槛的邀请积分申请提现。"
        reload={{ loading, onReload: onRefresh }}
      />
      <SectionMessages
        message={message}
        validationIssue={view.validationIssue}
        issue={issue}
        setMessage={setMessage}
        onClearIssue={onClearIssue}
      />
      {view.availability !== "ready" ? (
        <p className="account-ui-muted">
          {view.availability === "loading" ? "正在加载提现信息…" : "提现信息暂不可用，请刷新后重试。"}
        </p>
      ) : (
        <>
          <div className="account-ui-metrics account-ui-withdraw-metrics">
            <Metric label="可提现邀请积分" value={formatPoints(view.balance)} note="邀请积分" />
            <Metric label="提现门槛" value={formatPoints(view.minimum)} note="邀请积分" />
            <Metric
              label="距离门槛"
              value={formatPoints(view.shortfall)}
              note={view.canApply ? "已达到" : "尚需累计"}
            />
          </div>
          <section className="account-ui-card account-ui-bind-card">
            <div>
              <h3>提现微信</h3>
              <p>
                {bound
                  ? `已绑定：${typeof wechatBindStatus?.openid_masked === "string" && wechatBindStatus.openid_masked !== "" ? wechatBindStatus.openid_masked : "微信账户"}`
                  : configured
                    ? "提现前需要绑定用于收款的微信账户。"
                    : "公众号绑定尚未完成配置，请联系管理员。"}
              </p>
            </div>
            <button
              type="button"
              className="account-ui-secondary"
              disabled={bound || !configured || preparingBind}
              onClick={() => void runStep("bind", platform.startBinding, "微信绑定准备失败")}
            >
              {bound ? "已绑定" : preparingBind ? "准备中…" : "绑定微信"}
            </button>
          </section>
          <form
            className="account-ui-card account-ui-form"
            onSubmit={(event) => {
              event.preventDefault();
              void apply();
            }}
          >
            <h3>申请提现</h3>
            <p>申请当前全部可提现邀请积分，后台审核通过后发起微信转账。</p>
            <label htmlFor={noteId}>备注（可选）</label>
            <input
              id={noteId}
              placeholder="填写需要说明的信息"
              value={note}
              onChange={(event) => setNote(event.target.value)}
            />
            <div>
              <button
                type="submit"
                className="account-ui-primary-action"
                disabled={!view.canApply || !bound || submitting || figures.spent}
              >
                {submitting ? "正在提交…" : `申请提现 ${formatPoints(view.balance)}`}
              </button>
            </div>
            {figures.spent && <p className="account-ui-muted">可提现余额尚未刷新，请点击“刷新”后再申请。</p>}
            {!bound ? (
              <p className="account-ui-muted">请先绑定微信。</p>
            ) : (
              !view.canApply && (
                <p className="account-ui-muted">当前未达到提现门槛，还差 {formatPoints(view.shortfall)}。</p>
              )
            )}
          </form>
        </>
      )}
      <section className="account-ui-card">
        <h3>提现记录</h3>
        {requests.length === 0 ? (
          <EmptyState>还没有积分提现申请记录。</EmptyState>
        ) : (
          <ul className="account-ui-transaction-list">
            {requests.map((request, index) => {
              const id = typeof request.id === "number" ? request.id : null;
              const preparingThis = confirmation.status === "preparing" && confirmation.requestId === id;
              return (
                <li key={String(request.id ?? index)}>
                  <div>
                    <strong>{formatPoints(request.amount)} 邀请积分</strong>
                    <span>{requestNote(request)}</span>
                  </div>
                  <div className="account-ui-transaction-meta">
                    <span>{withdrawStatusLabel(request.status)}</span>
                    {isConfirmable(request) && id !== null && (
                      <button
                        type="button"
                        className="account-ui-secondary"
                        disabled={confirmation.status === "preparing"}
                        onClick={() => void runStep("confirm", () => platform.confirm(id), "微信确认收款准备失败")}
                      >
                        {preparingThis ? "准备中…" : "确认收款"}
                      </button>
                    )}
                    <time>{formatLongTime(request.created_at)}</time>
                  </div>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      {dialog && (
        <ModalDialog
          backdropClassName="account-ui-dialog-backdrop"
          closeOnBackdrop="click"
          className="account-ui-dialog"
          labelledBy={titleId}
          returnFocus={opener}
          onClose={closeDialog}
        >
          <div className="account-ui-dialog-title">
            <h3 id={titleId}>{dialog.title}</h3>
            <button type="button" className="account-ui-link-button" onClick={closeDialog}>
              关闭
            </button>
          </div>
          <img src={dialog.image} alt={dialog.title} />
          <p>{dialog.description}</p>
          <button
            type="button"
            className="account-ui-primary-action"
            onClick={() => {
              void shownByStore(() => onRefresh());
              closeDialog();
            }}
          >
            我已完成，刷新状态
          </button>
        </ModalDialog>
      )}
    </section>
  );
}
