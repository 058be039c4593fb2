;;; format_buffer.el --- Emacs with eglot as the language client, in batch mode
;; Opens a file in a small BASIC mode of its own, starts `quillmar --lsp'
;; through eglot, waits for the diagnostics of flymake, formats the buffer
;; and saves it. Exits 1 with a message when anything is not as expected.
;;   QUILLMAR          the program
;;   LSP_FILE          the file to open and format
;;   LSP_DIAGNOSTIC    "LINE:MESSAGE" of the one diagnostic to expect, or empty

(require 'eglot)
(require 'flymake)

(defun quillmar-test-fail (format-string &rest arguments)
  (message "emacs client: %s" (apply #'format format-string arguments))
  (kill-emacs 1))

(defun quillmar-test-wait (what test)
  "Wait up to a minute for TEST to give non-nil; fail naming WHAT."
  (let ((deadline (+ (float-time) 60)) (value nil))
    (while (and (not (setq value (funcall test))) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (or value (quillmar-test-fail "gave up waiting for %s" what))))

;; The mode that the README's set-up names: no BASIC mode is packaged.
(define-derived-mode basic-mode prog-mode "BASIC"
  (setq-local indent-tabs-mode nil)
  (setq-local tab-width 4))
(add-to-list 'auto-mode-alist '("\\.[bB][aA][sS]\\'" . basic-mode))

;; The file's folder is the project.
(add-hook 'project-find-functions (lambda (directory) (cons 'transient directory)))

(condition-case problem
    (let ((file (getenv "LSP_FILE"))
          (expected (getenv "LSP_DIAGNOSTIC")))
      (find-file file)
      (unless (eq major-mode 'basic-mode) (quillmar-test-fail "the file is not in basic-mode"))
      (eglot '(basic-mode) (project-current) 'eglot-lsp-server (list (getenv "QUILLMAR") "--lsp") "basic")
      (quillmar-test-wait "the server" #'eglot-current-server)
      (when (and expected (not (string-empty-p expected)))
        (string-match "\\`\\([0-9]+\\):\\(.*\\)\\'" expected)
        (let ((line (string-to-number (match-string 1 expected)))
              (text (match-string 2 expected)))
          (flymake-start)
          (let* ((found (quillmar-test-wait "a diagnostic" (lambda () (flymake-diagnostics))))
                 (diagnostic (car found)))
            (unless (= (length found) 1) (quillmar-test-fail "%d diagnostics, not one" (length found)))
            (unless (and (string-match-p (regexp-quote text) (flymake-diagnostic-text diagnostic))
                         (= (line-number-at-pos (flymake-diagnostic-beg diagnostic)) line)
                         (eq (flymake-diagnostic-type diagnostic) 'eglot-warning))
              (quillmar-test-fail "diagnostic \"%s\" on line %d of type %s, not %s"
                                  (flymake-diagnostic-text diagnostic)
                                  (line-number-at-pos (flymake-diagnostic-beg diagnostic))
                                  (flymake-diagnostic-type diagnostic) expected)))))
      (eglot-format-buffer)
      (save-buffer)
      (eglot-shutdown (eglot-current-server))
      (kill-emacs 0))
  (error (quillmar-test-fail "%S" problem)))
