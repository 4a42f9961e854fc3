import "../../ui/textField.css";
import "./requests.css";

// The card that asks the user about a clarification request: a question with lettered options, a ready
// request to confirm, or finished research that may become a paper.
import { useEffect, useRef, useState, type FormEvent } from "react";

import type { ClarificationRequest } from "../../api/clients/requestClient";
import { focusIsFree } from "../../ui/focusIsFree";
import { wordFailureText } from "../../lib/readableErrorText";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker } from "../../updates/updateContext";
import { requestOptions, textOr } from "../../requests/requestRecord";

export interface RequestDecisionCardProps {
  request: ClarificationRequest;
  busy: boolean;
  error: string | null;
  onAnswer(answer: string): void;
  onContinue(): void;
  onCancel(): void;
  onPaper(): void;
  /** Opens the points purchase; given while the error is a lack of points, so the user can buy beside it. */
  onPurchase: (() => void) | null;
}

const letter = (index: number) => String.fromCharCode(65 + index);

interface OptionButtonProps {
  index: number;
  text: string;
  chosen?: boolean;
  pressable?: boolean;
  disabled?: boolean;
  onClick(): void;
}

function OptionButton({
  index,
  text,
  chosen = false,
  pressable = false,
  disabled = false,
  onClick,
}: OptionButtonProps) {
  return (
    <button
      type="button"
      className="request-option"
      aria-pressed={pressable ? chosen : undefined}
      disabled={disabled}
      onClick={onClick}
    >
      <span className="request-option-letter">{letter(index)}</span>
      <span className="request-option-text">{text}</span>
      <span className="request-option-indicator" aria-hidden="true">
        {chosen ? "✓" : "›"}
      </span>
    </button>
  );
}

/** Rebuilt by its owner whenever the request's id or revision changes, so what was typed resets. */
export function RequestDecisionCard({
  request,
  busy,
  error,
  onAnswer,
  onContinue,
  onCancel,
  onPaper,
  onPurchase,
}: RequestDecisionCardProps) {
  const [answer, setAnswer] = useState("");
  const [chosen, setChosen] = useState<string | null>(null);
  const status = request.status;
  useUpdateBlocker(
    status === "waiting" && (answer !== "" || chosen !== null) ? UPDATE_BLOCKER_TEXTS.clarificationAnswerUnsent : null,
  );
  const card = useRef<HTMLElement>(null);
  // The card stands where the composer was: when it appears (or is ready again after an answer that
  // changed nothing) and nothing else holds the focus, its first choice takes it.
  useEffect(() => {
    if (busy || !focusIsFree()) return;
    card.current?.querySelector<HTMLButtonElement>(".request-decision-options button:not(:disabled)")?.focus();
  }, [busy]);

  if (status !== "waiting" && status !== "ready" && status !== "paper_confirmation") return null;

  if (
    status === "paper_confirmation" &&
    request.input?.template_id !== undefined &&
    request.input?.template_id !== null
  ) {
    const showError = error !== null && !busy;
    return (
      <section ref={card} className="request-decision-card" aria-label="章节写作准备" aria-busy={!showError}>
        <header className="request-decision-header">
          {!showError && <span className="spinner" aria-hidden="true" />}
          <strong>研究已完成</strong>
        </header>
        {showError ? (
          <>
            <p className="request-error" role="alert">
              {wordFailureText(error)}
            </p>
            <p className="request-note">研究结果已保留，可重试准备章节。</p>
            <button type="button" className="request-primary" onClick={onPaper}>
              重试准备章节
            </button>
          </>
        ) : (
          <>
            <p className="request-question" role="status">
              正在准备章节写作…
            </p>
            <p className="request-note">写作 Agent 将根据已有研究撰写章节，完成后可逐章查看和修改。</p>
          </>
        )}
      </section>
    );
  }

  const title = status === "paper_confirmation" ? "研究已完成" : status === "waiting" ? "问题" : "需求确认";
  const question =
    status === "paper_confirmation"
      ? "是否使用本次研究结果生成论文？"
      : status === "ready"
        ? textOr(request.decision?.summary)
        : textOr(request.decision?.question);
  const options = requestOptions(request);
  const trimmed = answer.trim();
  const canSend = !busy && (trimmed !== "" || chosen !== null);

  function submit(event: FormEvent) {
    event.preventDefault();
    if (!canSend) return;
    onAnswer(trimmed !== "" ? trimmed : (chosen ?? ""));
  }

  return (
    <section ref={card} className="request-decision-card" aria-label="需求确认" aria-busy={busy}>
      <header className="request-decision-header">
        <span className="request-question-icon" aria-hidden="true">
          ?
        </span>
        <strong>{title}</strong>
        <button type="button" className="request-close" aria-label="取消此请求" disabled={busy} onClick={onCancel}>
          ×
        </button>
      </header>
      {busy && (
        <p className="request-busy" role="status">
          正在处理你的回答…
        </p>
      )}
      {error !== null && (
        <div className="request-error-row">
          <p className="request-error" role="alert">
            {wordFailureText(error)}
          </p>
          {onPurchase && (
            <button type="button" className="request-purchase" onClick={onPurchase}>
              购买积分
            </button>
          )}
        </div>
      )}
      {question !== null && <p className="request-question">{question}</p>}
      {status === "waiting" && (
        <>
          {options.length > 0 && (
            <div className="request-decision-options">
              {options.map((option, index) => (
                <OptionButton
                  key={`${index}:${option}`}
                  index={index}
                  text={option}
                  chosen={chosen === option}
                  pressable
                  onClick={() => {
                    setChosen(option);
                    setAnswer("");
                  }}
                />
              ))}
            </div>
          )}
          <form className="request-answer-row" onSubmit={submit}>
            <span className="request-answer-icon" aria-hidden="true">
              ✎
            </span>
            <input
              className="text-field"
              aria-label="描述你的想法"
              placeholder="也可以直接描述你的想法…"
              value={answer}
              onChange={(event) => {
                setAnswer(event.target.value);
                setChosen(null);
              }}
            />
            <button type="submit" className="request-primary" disabled={!canSend}>
              发送
            </button>
          </form>
        </>
      )}
      {status === "paper_confirmation" && (
        <div className="request-decision-options">
          <OptionButton index={0} text="选择论文模板" disabled={busy} onClick={onPaper} />
          <OptionButton index={1} text="暂不生成论文" disabled={busy} onClick={onCancel} />
        </div>
      )}
      {status === "ready" && (
        <div className="request-decision-options">
          <OptionButton index={0} text="继续执行" disabled={busy} onClick={onContinue} />
          <OptionButton index={1} text="取消此请求" disabled={busy} onClick={onCancel} />
        </div>
      )}
    </section>
  );
}
